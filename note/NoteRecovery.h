#pragma once
// The note's recovery copy: written about two seconds after a change the user has not saved,
// at once when the session or the process ends without the user's choice, and removed on
// the user's own ends (Save As, Open, Blank, the close box). At the start, copies that notes
// left behind are reopened, one note each.
#include "recovery/RecoveryStore.h"

#include <QObject>
#include <QTimer>

class frmMain;

class NoteRecovery : public QObject {
  public:
    // The time from a change to its copy at most.
    static constexpr int kDelayMs = 2000;

    explicit NoteRecovery(frmMain &form);

    // The text, caption or file changed.
    void changed();
    // The session ends or the process is asked to end: the copy is written before returning.
    void writeNow();
    // The user's own end (or a save that holds everything): the copy goes.
    void discard();
    // At the start, after the command line's file: takes the copies of notes that ended,
    // shows the one that belongs here (the one handed over, or the copy of the same file)
    // and starts a note for each other one. Returns how many were recovered.
    int reopenLeftCopies(const QString &commandLineFile);

    bool unsaved() const { return unsaved_; }
    RecoveryStore &store() { return store_; }

    // The note as it stands, taken on the note's thread; what it returns makes the copy's
    // bytes on any thread.
    std::function<QByteArray()> copyMaker() const;

  private:
    void writeLater();
    void show(const RecoveryCopy &copy);
    frmMain &form_;
    RecoveryStore store_;
    QTimer timer_;
    bool unsaved_ = false; // changes the user has not saved nor thrown away
    bool pending_ = false; // changes since the last copy
    bool applying_ = false;
};

// What the note tells when no recovery copy can be written, and why; empty for no problem.
QString unprotectedMessage(const QString &problem);
// "Recovered 2 notes that were not saved."
QString recoveredMessage(int count);
