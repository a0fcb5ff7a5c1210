#pragma once
// On GNOME and the desktops built like it, Qt loads the desktop's GTK platform theme at
// start-up, and with it GTK: half a note's start-up time and 13 MB. A note starts with
// Qt's own theme for the desktop instead and brings the desktop's theme in when its first
// dialog of any kind opens, so the user still gets the desktop's own file chooser and every
// dialog in the desktop's palette (a dark one too).

// Before the application object: keeps the GTK theme from loading, unless a theme is named
// in QT_QPA_PLATFORMTHEME.
void holdBackDesktopTheme();
// After it: the environment as it was, for the programs the note starts.
void restoreDesktopEnvironment();
// Before any dialog: loads the held-back theme, once, and takes its palette.
void bringInDesktopTheme();
