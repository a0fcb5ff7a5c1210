/*
 * Fills the note's hook table with the menu and Properties entry points.
 */
#include "app/Subsystems.h"

#include "menu/frmMenu.h"
#include "note/NoteHooks.h"
#include "note/frmMain.h"
#include "properties/frmProperties.h"

void connectSubsystems() {
    NoteHooks &h = noteHooks();
    // Captures nothing: menuForm is asked for the note's menu at each call.
    h.popUpMenu = [](frmMain &note, const QPoint &at) { menuForm(note).popUp(at); };
    h.exitMenu = [](frmMain &note) { menuForm(note).mnuExit_Click(); };
    h.unloadMenu = UnloadMenu;
    h.showProperties = showPropertiesDialog;
}
