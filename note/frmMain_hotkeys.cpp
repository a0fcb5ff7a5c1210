// Ctrl-key hotkeys typed into the editor.
#include "note/frmMain.h"

void frmMain::rtbBody_KeyPress(int) {}
