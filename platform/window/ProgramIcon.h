#pragma once
// The program's icon on its windows.
class QWidget;

// Gives every window the program's icon once `note` has painted its first frame, or just
// before another window shows if one comes first (a message during the start-up), and at the
// latest 200 ms after the note is shown (at once when it is shown minimised): reading the
// icon's sizes is kept out of the way of the note's first frame.
void setProgramIconAfterFirstPaint(QWidget &note);
