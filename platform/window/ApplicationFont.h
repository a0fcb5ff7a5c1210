#pragma once
// The application's font for a moment, while a widget is made in it. QApplication::setFont
// would keep it for good: a font set by the program stays when the desktop's theme and its
// fonts change, the desktop theme brought in late among them (DesktopTheme.h). Nothing is
// told to the widgets that exist; new fonts and documents start from the borrowed one.
#include <QFont>

void borrowApplicationFont(const QFont &font);
// The desktop's font again; nothing when none is borrowed.
void returnApplicationFont();
