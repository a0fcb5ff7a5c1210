// The Edit, Insert and Help commands and the dialogs reached from the menu.
#include "menu/frmMenu.h"

#include "about/frmAboutBox.h"

#include "menu/EditCommands.h"
#include "menu/HelpCommand.h"
#include "menu/InsertCommands.h"
#include "note/NoteHooks.h"
#include "note/frmMain.h"

void frmMenu::mnuClipBoard_Click(int index) {
    // Always the note's editor, whatever control has the focus.
    runEditCommand(*note_.rtbBody, index);
}

void frmMenu::mnuDate_Click() {
    insertDate();
}
void frmMenu::mnuTime_Click() {
    insertTime();
}
void frmMenu::mnuUsing_Click() {
    openHelpFile(helpFilePath());
}
void frmMenu::mnuAbout_Click() {
    showAboutBox(note_);
}
void frmMenu::mnuProperties_Click() {
    noteHooks().showProperties(note_);
}
