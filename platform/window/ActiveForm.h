#pragma once
// Which form of this process held the activation last. A form is a top-level window of the
// program's own; the platform's dialogs (message boxes, file, colour and font dialogs) and
// popup menus are not forms, and neither is "no window" while another program is active. So
// a window that is activated again can tell coming back from another form of the note (a
// dialog closed) from coming back from another program.
class QWidget;

// Starts following the activation (once per process; later calls do nothing).
void followActiveForms();
// The last form that was active, as it stands before a window's activation event is handled
// (the record is updated only after every window has had its activation events).
QWidget *lastActiveForm();
// Whether `window` counts as a form of the program.
bool countsAsForm(const QWidget *window);
