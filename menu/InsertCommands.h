#pragma once
// Date and Time of the popup menu: the current date or time of day, in the user's standard
// form, into the control that has the focus in the active window.
#include <QString>

class QWidget;

// Replaces the selection of `control` with `text` (inserts at the caret when nothing is
// selected). Editors of every kind the program shows take it: the note's editor, line edits
// and text edits; false for any other control, a read-only one or none.
bool insertIntoControl(QWidget *control, const QString &text);

// The current date (no time of day) or time of day (no date) from the program's clock,
// into the focused control; nothing happens when no control has the focus.
void insertDate();
void insertTime();
