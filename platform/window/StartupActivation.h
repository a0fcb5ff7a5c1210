#pragma once
// The launcher's leave for a note to take the focus at its first show. A file manager, a
// desktop menu or the logon hands it over as DESKTOP_STARTUP_ID (X11 startup notification)
// or XDG_ACTIVATION_TOKEN (Wayland activation). The toolkit's X11 side ends the launcher's
// busy notice with it; the first window shown also names it to the window manager, which
// then lets that window be activated.
class QWidget;

// Before the application object: takes the leave; a Wayland token alone stands in for the
// startup id (the note runs on XWayland there, where the compositor knows the two as one).
void takeStartupActivation();
// After it: the notes this one starts (Another) get neither; the leave was for this one.
void dropStartupActivation();
// `window`, when it is first shown, names the launch it answers.
void carryStartupActivation(QWidget &window);
