#pragma once
// Asking for the user's attention where a window could not be brought to the front.
#include <QString>

class QWidget;

// How long the manager has to activate the window before the program asks otherwise.
inline constexpr int kActivationGraceMs = 700;

// Once the window manager had a moment: when `window` is still not the active window (native
// Wayland never lets a client raise itself, and some X managers refuse), flashes it in the
// task bar (the activation request on Wayland, the urgency hint on X) and shows a desktop
// notification titled `title` through the session's notification service, where there is one.
void askForAttentionUnlessActive(QWidget &window, const QString &title);
