// The Note submenu's commands: each hands over to the note operation of the same name.
#include "note/NoteFileCommands.h"
#include "menu/frmMenu.h"
#include "note/Globals.h"

void frmMenu::mnuAnother_Click() {
    LaunchAnother();
}
void frmMenu::mnuNew_Click() {
    BlankNote();
}
void frmMenu::mnuLoad_Click() {
    LoadNote();
}
void frmMenu::mnuSave_Click() {
    SaveNote(true);
}
void frmMenu::mnuSaveText_Click() {
    SaveNote(false);
}
