/*
 * Fills the NoteHooks object that noteHooks() returns by reference, so calls made through it land
 * in the menu, the dialogs and the shell.
 */
#include "app/Subsystems.h"

#include "about/frmAboutBox.h"
#include "menu/frmMenu.h"
#include "note/NoteHooks.h"
#include "note/frmMain.h"
#include "properties/frmProperties.h"
#include "shell/DesktopBridge.h"
#include "shell/RegisterFileType.h"
#include "shell/ReopenEntries.h"

void connectSubsystems() {
    NoteHooks &h = noteHooks();
    // The menu form is looked up at each call, not while connecting.
    h.popUpMenu = [](frmMain &note, const QPoint &at) { menuForm(note).popUp(at); };
    h.exitMenu = [](frmMain &note) { menuForm(note).mnuExit_Click(); };
    h.unloadMenu = UnloadMenu;
    h.registerFileType = RegisterFileType;
    h.writeReopenEntry = [](const QString &file) { return WriteReopenEntry(file); };
    h.removeReopenEntry = [](const QString &name, const QString &file) {
        RemoveReopenEntry(name, file);
    };
    h.startCompanionAtLogon = ensureRunOnceAutostart;
    h.showProperties = showPropertiesDialog;
    // Runs the box modally, so the hook returns only once it is closed.
    h.showAbout = [](frmMain &note) { showAboutBox(note); };
}
