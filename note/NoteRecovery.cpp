#include "note/NoteRecovery.h"

#include "note/NoteFileCommands.h"
#include "note/frmMain.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/io/SafeFile.h"
#include "platform/rtf/RtfWriter.h"
#include "platform/system/Program.h"
#include "platform/system/StartProgram.h"

#include <QFileInfo>
#include <cstdio>

NoteRecovery::NoteRecovery(frmMain &form) : QObject(&form), form_(form) {
    timer_.setSingleShot(true);
    timer_.setInterval(kDelayMs);
    connect(&timer_, &QTimer::timeout, this, &NoteRecovery::writeLater);
    // Found on the worker or in the note's own thread; told in the note and on standard
    // error once, and the note goes on as it was.
    store_.setProblemHandler([this](const QString &problem) {
        QMetaObject::invokeMethod(
            this,
            [this, problem] {
                const QString text = unprotectedMessage(problem);
                if (!text.isEmpty()) std::fprintf(stderr, "Stikora: %s\n", qUtf8Printable(text));
                form_.setNotice(text);
            },
            Qt::QueuedConnection);
    });
}

void NoteRecovery::changed() {
    if (applying_) return;
    unsaved_ = true;
    pending_ = true;
    // Counted from the first change not yet copied, so steady typing is copied too.
    if (!timer_.isActive()) timer_.start();
}

std::function<QByteArray()> NoteRecovery::copyMaker() const {
    // Only the text's runs are read from the editor here; their RTF is written on the
    // worker, which is a third of the time a large note's copy takes.
    return [record = noteFileItems(form_), content = form_.rtbBody->TextContent(),
            currentFile = form_.CMD.FileName, reopenFile = form_.reopenFile]() mutable {
        record.body = writeRtf(content) + "\r\n";
        return serializeRecoveryCopy({currentFile, reopenFile, serializeNoteFile(record)});
    };
}

void NoteRecovery::writeLater() {
    if (!unsaved_ || !pending_) return;
    pending_ = false;
    store_.writeLater(copyMaker());
}

void NoteRecovery::writeNow() {
    timer_.stop();
    // While a note file is read the note is what that file holds: its reopen entry brings
    // it back.
    if (!unsaved_ || !form_.fileBeingRead.isEmpty()) return;
    pending_ = false;
    store_.writeNow(copyMaker()());
}

void NoteRecovery::discard() {
    timer_.stop();
    unsaved_ = pending_ = false;
    store_.remove();
}

void NoteRecovery::show(const RecoveryCopy &copy) {
    applying_ = true;
    applyNoteFile(form_, parseNoteFile(copy.noteFile));
    form_.CMD.FileName = copy.currentFile;
    form_.reopenFile = copy.reopenFile;
    applying_ = false;
    unsaved_ = true; // the adopted copy is the note's own copy from now on
}

int NoteRecovery::reopenLeftCopies(const QString &commandLineFile) {
    const QByteArray handed = qgetenv(kRecoverVariable);
    if (!handed.isEmpty()) {
        // Started for one claimed copy: this note shows it, and its own notes inherit nothing.
        const int count = qEnvironmentVariableIntValue(kRecoveredCountVariable);
        qunsetenv(kRecoverVariable);
        qunsetenv(kRecoveredCountVariable);
        const QString path = QString::fromLocal8Bit(handed);
        if (const auto bytes = readRegularFile(path, qint64(300) << 20)) {
            const auto copy = parseRecoveryCopy(*bytes);
            if (copy && store_.adopt(path)) show(*copy);
        }
        return count;
    }
    const QList<ClaimedCopy> claims = claimOrphanCopies();
    const QString ownFile =
        commandLineFile.isEmpty() ? QString() : QFileInfo(commandLineFile).absoluteFilePath();
    bool shown = false;
    for (const ClaimedCopy &claim : claims) {
        if (!shown && !ownFile.isEmpty() && claim.copy.reopenFile == ownFile &&
            store_.adopt(claim.path)) {
            show(claim.copy);
            shown = true;
            continue;
        }
        if (!shown && ownFile.isEmpty() && !unsaved_ && store_.adopt(claim.path)) {
            // A note started without a file shows the first copy itself.
            show(claim.copy);
            shown = true;
            continue;
        }
        qputenv(kRecoverVariable, claim.path.toLocal8Bit());
        QString error;
        startProgram(programExecutablePath(), {}, &error);
        qunsetenv(kRecoverVariable);
    }
    return int(claims.size());
}

QString unprotectedMessage(const QString &problem) {
    if (problem.isEmpty()) return QString();
    return QStringLiteral("Unsaved text is not protected: no recovery copy can be written (%1).")
        .arg(problem);
}

QString recoveredMessage(int count) {
    return count == 1 ? QStringLiteral("Recovered 1 note that was not saved.")
                      : QStringLiteral("Recovered %1 notes that were not saved.").arg(count);
}
