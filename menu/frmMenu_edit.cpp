// The Edit, Insert and Help commands and the dialogs reached from the menu.
#include "menu/frmMenu.h"

#include "properties/frmProperties.h"

void frmMenu::mnuClipBoard_Click(int) {}
void frmMenu::mnuDate_Click() {}
void frmMenu::mnuTime_Click() {}
void frmMenu::mnuUsing_Click() {}
void frmMenu::mnuAbout_Click() {}
void frmMenu::mnuProperties_Click() { showPropertiesDialog(); }
