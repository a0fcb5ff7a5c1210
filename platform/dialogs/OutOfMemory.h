#pragma once
// Memory that runs out in a command is an error with a message, not the end of the note:
// what the command took is freed as the failure unwinds, and the note stays open with its
// text. The reader, the clipboard and the sound catch it where they start; the note's
// application object catches what any other handler lets through, at the event loop's edge.
#include <QApplication>
#include <QString>
#include <functional>

// Runs `command`; when memory runs out in it, shows `message` in a stop box and returns
// false.
bool runWithinMemory(const std::function<void()> &command, const QString &message);

// The message of a paste (or drop) that needs more memory than there is.
inline const QString kPasteTooLarge =
    QStringLiteral("There is not enough memory to paste the clipboard's contents.");

// The note's application object: an event handler that runs out of memory gets a message
// instead of aborting the process.
class NoteApplication : public QApplication {
  public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override;
};
