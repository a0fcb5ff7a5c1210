// Without Qt's private API the application's font is not borrowed: a widget made meanwhile
// starts from the desktop's font, as it would anyway.
#include "platform/window/ApplicationFont.h"

void borrowApplicationFont(const QFont &) {}
void returnApplicationFont() {}
