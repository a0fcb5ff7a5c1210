// Without Qt's private API the desktop's theme cannot be brought in late: Qt loads it at
// start-up as it does for every program, and the note starts that much slower.
#include "platform/window/DesktopTheme.h"

void holdBackDesktopTheme() {}
void restoreDesktopEnvironment() {}
void bringInDesktopTheme() {}
