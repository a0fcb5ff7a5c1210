// Close handling: the close reason, the menu form, the recovery copy and the reopen entry at
// session end.
#include "note/frmMain.h"

#include "note/NoteHooks.h"
#include "note/NoteRecovery.h"
#include "platform/io/ExistingFile.h"
#include "shell/DesktopBridge.h"
#include "shell/ReopenEntries.h"

#include <QCloseEvent>

void frmMain::Form_QueryUnload(CloseReason reason) {
    noteHooks().unloadMenu(); // whatever the reason
    // The close box and the program's own close are the user's: what was not saved goes.
    // The session's end and a request to end keep it for the next start.
    if (reason != CloseReason::SessionEnd && reason != CloseReason::EndRequest) {
        recovery->discard();
        // A request to save whose logout was cancelled left an entry: the user's close
        // takes it back, or the note would open again at the next logon.
        if (!reopenEntryName_.isEmpty()) RemoveReopenEntry(reopenEntryName_, reopenEntryFile_);
        reopenEntryName_.clear();
        return;
    }
    recovery->writeNow();
    if (recovery->unsaved()) ensureRunOnceAutostart();
    writeReopenEntryOnce();
}

bool frmMain::writeReopenEntryOnce() {
    // The note file the note last read or saved, by its absolute path: never a text file of
    // Save Text, nor a path relative to the folder the note was started in.
    const QString file = fileBeingRead.isEmpty() ? reopenFile : fileBeingRead;
    if (!fileExists(file)) return false;
    // The request to save and the session's end that follows it leave one entry, as do
    // notes of one file: the entry already there is the one returned. Asked again each time,
    // since another note of the file may have taken it back since.
    reopenEntryName_ = WriteReopenEntry(file);
    return true;
}

void frmMain::commitSessionData() {
    sessionCommitted_ = true;
    recovery->writeNow();
    if (recovery->unsaved()) ensureRunOnceAutostart();
    if (writeReopenEntryOnce()) reopenEntryFile_ = reopenFile;
}

void frmMain::endWhileBusy() {
    // Only the note's state is read here; its thread is in the toolkit's layout, not in the
    // note's own code.
    if (recovery->unsaved()) ensureRunOnceAutostart();
    writeReopenEntryOnce();
}

void frmMain::closeForReason(CloseReason reason) {
    closeReason_ = reason;
    close();
    closeReason_ = CloseReason::CloseBox;
}

void frmMain::closeEvent(QCloseEvent *e) {
    CloseReason reason = closeReason_;
    if (reason == CloseReason::CloseBox && sessionCommitted_ && !e->spontaneous())
        reason = CloseReason::SessionEnd;
    Form_QueryUnload(reason);
    e->accept();
}
