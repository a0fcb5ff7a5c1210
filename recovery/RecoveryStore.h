#pragma once
// The recovery folder: one copy per running note that has unsaved changes ("<id>.rec"),
// beside the lock file that the note holds while it runs ("<id>.lock"). A copy whose lock
// can be taken belongs to a note that ended without the user's choice; a start of the
// program claims it ("<id>.claimed") and the note that shows it adopts it as its own copy.
// The folder's own lock ("folder.lock") is held across every claim and adoption, so that
// notes starting together never take the same copy twice.
#include "recovery/RecoveryCopy.h"

#include <QByteArray>
#include <QLockFile>
#include <QString>
#include <QThreadPool>
#include <atomic>
#include <functional>
#include <memory>

// The folder, made private (0700) on first use; tests point it elsewhere.
QString recoveryFolder();
// Why no file can be made in `folder` ("… is not a folder", "… cannot be written to: Read-only
// file system"), or an empty text when one can.
QString folderProblem(const QString &folder);
void setRecoveryFolder(const QString &folder);

// The environment variable that hands a claimed copy to the note started for it.
inline constexpr char kRecoverVariable[] = "STIKORA_RECOVER";
// ... and to the one of them that tells how many were recovered at this start.
inline constexpr char kRecoveredCountVariable[] = "STIKORA_RECOVERED";

struct ClaimedCopy {
    QString path; // the claimed file, to adopt
    RecoveryCopy copy;
};

// Takes every copy whose note no longer runs, and every claim that was never adopted (its
// note died on the way), as claims of the caller's.
QList<ClaimedCopy> claimOrphanCopies();

// This note's own copy. Writes go to one worker thread in order; what the note's thread
// hands over for them is made into the copy's bytes there.
class RecoveryStore {
  public:
    RecoveryStore();
    ~RecoveryStore();
    RecoveryStore(const RecoveryStore &) = delete;
    RecoveryStore &operator=(const RecoveryStore &) = delete;

    // Replaces the copy with what `bytes` makes, on the worker thread.
    void writeLater(std::function<QByteArray()> bytes);
    // Replaces the copy before returning (the session ends, the process is asked to end).
    bool writeNow(const QByteArray &bytes);
    // The user's own end: the copy goes.
    void remove();
    // Makes a claimed copy this note's own; false when another note adopted it first.
    bool adopt(const QString &claimedPath);
    // Waits for the writes under way.
    void flush();

    QString copyPath() const;

    // Told, on the thread that found it, when no copy can be written: why, in words, once
    // until a copy is written again, which is told with an empty text.
    void setProblemHandler(std::function<void(const QString &problem)> handler);

  private:
    bool ensureStarted();
    void writeFile(const QByteArray &bytes);
    void report(const QString &problem);
    std::function<void(const QString &)> problemHandler_;
    std::atomic<bool> failing_{false};
    QString id_;
    std::unique_ptr<QLockFile> lock_;
    QThreadPool worker_;
};
