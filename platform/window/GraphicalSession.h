#pragma once
// The display a note is shown on, chosen before the application object is made.

// Picks the platform for the session: Qt's X11 one where an X display is there (XWayland
// included, since a note needs its own place and stays-on-top), else Wayland where a
// compositor and Qt's Wayland plugin are there. With neither, prints one line to standard
// error and returns false. A platform named in QT_QPA_PLATFORM other than these two is left
// to Qt. An X server that refuses the note (too many clients, as when a whole session's
// notes start at once) is asked again for a few seconds before the note gives up with
// "The X server refused the connection: " and the server's reason. `argv` is kept to start
// the program again (below).
bool chooseGraphicalSession(char **argv);
// Around the application object's construction, where the toolkit opens its own display
// connection: an X server that refuses that connection too (its slot taken in the moment
// since the choice) starts the program again, with what is left of the few seconds, instead
// of the toolkit's abort; what the attempt wrote to standard error is held back until the
// connection is open.
void beginToolkitStart();
void endToolkitStart();
// Closes what the choice kept open, once the application object has its own connection.
void releaseSessionProbe();
