// Open: the note file's bytes, parsed, applied to the note up to the first bad item.
#include "note/NoteFileCommands.h"

#include "note/NoteOperations.h"
#include "note/NoteRecovery.h"
#include "note/frmMain.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/io/ExistingFile.h"

#include <QFileInfo>
#include <new>

void LoadNote(frmMain &form, std::optional<QString> path) {
    if (path) {
        form.CMD.FileName = *path;
    } else {
        // The Open dialog has a title and the note filter of its own, whatever the last save
        // left in the common dialog.
        form.CMD.DialogTitle = QStringLiteral("Open Stikora");
        form.CMD.FilterIndex = 3;
        form.CMD.DefaultExt = QStringLiteral("*.not");
        if (!form.CMD.ShowOpen()) return; // a cancelled Open dialog changes nothing
    }
    const QString fileName = form.CMD.FileName;
    if (fileName.isEmpty() || !fileExists(fileName)) return;
    if (!fileName.endsWith(QStringLiteral(".not"), Qt::CaseSensitive)) {
        MsgBox(QStringLiteral("This file is not a valid Stikora!"), vbOKOnly | vbCritical,
               QStringLiteral("Load Error"));
        return;
    }
    try {
        const NoteFileParse parsed = readNoteFile(fileName);
        form.fileBeingRead = QFileInfo(fileName).absoluteFilePath();
        applyNoteFile(form, parsed);
        form.fileBeingRead.clear();
        // Reading the file took the note out of the always-on-top band until its next
        // activation; a note already on the screen (opened through the Open dialog, after
        // which no activation of the note comes) takes its state at once.
        if (form.isVisible()) SetOnTop(form);
        if (parsed.complete()) {
            // Made absolute now, in the folder the note was started in, so that the note
            // reopens from any folder.
            form.reopenFile = QFileInfo(fileName).absoluteFilePath();
            // The note is what its file holds: nothing of it is unsaved.
            form.recovery->discard();
            return;
        }
    } catch (const std::bad_alloc &) {
        // A note too large for the memory left is refused like a damaged file; what it
        // took is free again for the message.
    }
    form.fileBeingRead.clear();
    // The note no longer shows the file it had.
    form.reopenFile.clear();
    MsgBox(QStringLiteral("This is not a Stikora or is corrupted!"), vbOKOnly | vbCritical,
           QStringLiteral("Load Error"));
    BlankNote(form);
}
