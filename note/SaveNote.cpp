// Save As (a note file) and Save Text (the plain text) through the Save dialog.
#include "note/NoteFileCommands.h"

#include "note/NoteRecovery.h"
#include "note/frmMain.h"
#include "platform/AppInfo.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/io/ExistingFile.h"
#include "platform/io/SafeFile.h"
#include "platform/rtf/RtfWriter.h"
#include "platform/text/AnsiCodec.h"

#include <QDir>
#include <QFileInfo>

namespace {
// Replaces an exact (case-sensitive) ending `from` of `name` by `to`.
void swapExtension(QString &name, const QString &from, const QString &to) {
    if (name.endsWith(from, Qt::CaseSensitive)) name = name.left(name.size() - from.size()) + to;
}
} // namespace

void SaveNote(frmMain &form, SaveKind kind) {
    const bool asNote = kind == SaveKind::NoteFile;
    CommonDialog &cmd = form.CMD;
    cmd.DialogTitle = asNote ? QStringLiteral("Save Stikora As") : QStringLiteral("Save Text As");
    cmd.FilterIndex = asNote ? 3 : 2;
    cmd.DefaultExt = asNote ? QStringLiteral("*.not") : QStringLiteral("*.txt");
    // The swapped name is the current file from here on, also when nothing is saved.
    if (asNote)
        swapExtension(cmd.FileName, QStringLiteral(".txt"), QStringLiteral(".not"));
    else
        swapExtension(cmd.FileName, QStringLiteral(".not"), QStringLiteral(".txt"));

    // A note file needs the text only to know that there is some.
    const QString text = asNote ? QString() : form.rtbBody->Text();
    if (asNote ? form.rtbBody->isEmpty() : text.isEmpty()) {
        MsgBox(QStringLiteral("Nothing to save!"), vbOKOnly, QString::fromLatin1(kAppTitle));
        return;
    }

    const QString proposed = cmd.FileName;
    if (!cmd.ShowSave() || cmd.FileName.isEmpty()) return;

    // A text the code page cannot hold goes out whole in UTF-8 rather than with "?" for each
    // character it lacks.
    QString reason;
    bool saved;
    if (asNote) {
        // The note file (noteFileBytes) goes to the disk while it is written.
        const RtfContent content = form.rtbBody->TextContent();
        const QByteArray items = serializeNoteFile(noteFileItems(form));
        saved = writeFileAtomically(
            cmd.FileName,
            [&](const FileSink &sink) {
                writeRtf(content, items, sink);
                sink("\r\n");
            },
            &reason);
    } else {
        saved = writeFileAtomically(cmd.FileName,
                                    ansiOrUtf8(form.rtbBody->plainTextForFile()) + "\r\n", &reason);
    }
    if (!saved) {
        // Nothing was saved: the note keeps the file it had before the dialog.
        const QString target = cmd.FileName;
        cmd.FileName = proposed;
        MsgBox(QStringLiteral("Cannot save the note to %1:\n%2")
                   .arg(QDir::toNativeSeparators(target), reason),
               vbOKOnly | vbCritical, QString::fromLatin1(kAppTitle));
    } else if (asNote) {
        form.reopenFile = QFileInfo(cmd.FileName).absoluteFilePath();
        form.recovery->discard(); // the file holds all of it now
    }
}
