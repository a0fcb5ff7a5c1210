// Close handling.
#include "note/frmMain.h"

#include <QCloseEvent>

void frmMain::Form_QueryUnload(int &, int) {}

void frmMain::closeEvent(QCloseEvent *e) {
    int cancel = 0;
    Form_QueryUnload(cancel, 0);
    e->accept();
}
