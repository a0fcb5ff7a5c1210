// Open: the note file's bytes, parsed, applied to the note up to the first bad item.
#include "note/NoteFileCommands.h"

#include "note/Globals.h"
#include "note/frmMain.h"
#include "platform/MsgBox.h"
#include "platform/TextFiles.h"

#include <QFileInfo>

namespace {
// A note file beyond this is taken for a damaged one, not read: far more than any note
// holds, and what the editor can take in without exhausting memory.
constexpr qint64 kMaxNoteFileBytes = 256 * 1024 * 1024;
} // namespace

void LoadNote(frmMain &form, std::optional<QString> path) {
    if (path) {
        form.CMD.FileName = *path;
    } else if (!form.CMD.ShowOpen()) {
        return; // a cancelled Open dialog changes nothing
    }
    const QString fileName = form.CMD.FileName;
    if (fileName.isEmpty() || !fileExists(fileName)) return;
    if (!fileName.endsWith(QStringLiteral(".not"), Qt::CaseSensitive)) {
        MsgBox(QStringLiteral("This file is not a valid Stikora!"), vbOKOnly | vbCritical,
               QStringLiteral("Load Error"));
        return;
    }
    if (const std::optional<QByteArray> data =
            readWholeFile(fileName, nullptr, kMaxNoteFileBytes)) {
        const NoteFileParse parsed = parseNoteFile(*data);
        applyNoteFile(form, parsed);
        if (parsed.complete()) {
            // Made absolute now, in the folder the note was started in, so that the note
            // reopens from any folder.
            form.reopenFile = QFileInfo(fileName).absoluteFilePath();
            return;
        }
    }
    // The note no longer shows the file it had.
    form.reopenFile.clear();
    MsgBox(QStringLiteral("This is not a Stikora or is corrupted!"), vbOKOnly | vbCritical,
           QStringLiteral("Load Error"));
    BlankNote(form);
}
