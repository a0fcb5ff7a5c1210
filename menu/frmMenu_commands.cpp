// The Note submenu's commands: each hands over to the note operation of the same name.
#include "menu/frmMenu.h"

#include "note/NoteFileCommands.h"
#include "note/NoteOperations.h"

void frmMenu::mnuAnother_Click() {
    LaunchAnother();
}
void frmMenu::mnuNew_Click() {
    BlankNote(note_);
}
void frmMenu::mnuLoad_Click() {
    LoadNote(note_);
}
void frmMenu::mnuSave_Click() {
    SaveNote(note_, SaveKind::NoteFile);
}
void frmMenu::mnuSaveText_Click() {
    SaveNote(note_, SaveKind::PlainText);
}
