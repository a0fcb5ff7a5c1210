#pragma once
// On GNOME and the desktops built like it, Qt loads the desktop's GTK platform theme at
// start-up, and with it GTK: half a note's start-up time and 13 MB. A note starts with
// Qt's own theme for the desktop instead and brings the desktop's theme in when a file or
// colour dialog first opens, so the user still gets the desktop's own file chooser.

// Before the application object: keeps the GTK theme from loading, unless a theme is named
// in QT_QPA_PLATFORMTHEME.
void holdBackDesktopTheme();
// After it: the environment as it was, for the programs the note starts.
void restoreDesktopEnvironment();
// Before a dialog the desktop may draw: loads the held-back theme, once.
void bringInDesktopTheme();
