#pragma once
// The display a note is shown on, chosen before the application object is made.

// Picks the platform for the session: Qt's X11 one where an X display is there (XWayland
// included, since a note needs its own place and stays-on-top), else Wayland where a
// compositor and Qt's Wayland plugin are there. With neither, prints one line to standard
// error and returns false. A platform named in QT_QPA_PLATFORM other than these two is left
// to Qt.
bool chooseGraphicalSession();
// Closes what the choice kept open, once the application object has its own connection.
void releaseSessionProbe();
