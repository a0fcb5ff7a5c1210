#pragma once
// Makes sure the ".not" file type is associated with this program; the last step of start-up.
// When the stored open command already names an existing program file nothing is written or
// shown; otherwise the five entries are written, the desktop is told (DesktopBridge) and the
// user gets a message.
#include <QString>

void RegisterFileType();

// The data written: the open command and the icon entry for the running program.
QString openCommandForProgram();
QString defaultIconForProgram();
