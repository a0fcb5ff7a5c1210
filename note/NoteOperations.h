#pragma once
// Operations on the whole note.
#include <QTime>
#include <optional>

class QWidget;
class frmMain;

// Puts `form` into the always-on-top band when no second argument is given and OnTop is set,
// out of it otherwise (an explicit argument is only tested for presence), without moving,
// sizing or activating it (a window not shown yet is left to its first show, which activates
// it); gives the note's editor the focus.
void SetOnTop(frmMain &form, std::optional<bool> second = std::nullopt);
// Turns the note into a fresh one in place: empty text, caption "Stikora", yellow, Small,
// not on top. Position, size, alarm and current file stay.
void BlankNote(frmMain &form);
// Moves the form to a random place on the screen, seeded from the time of day in seconds
// mixed with the process's number, so that notes started in the same second (a session's
// notes reopened at logon) land in places of their own.
void PlaceRandomly(QWidget &form);
quint32 placementSeed(const QTime &timeOfDay, qint64 processId);
// Starts another note: a new process of this program without arguments.
void LaunchAnother();
