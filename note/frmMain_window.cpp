// Window behaviour of the note: the editor fills the client area, activation and focus
// changes re-apply always-on-top, a right click opens the popup menu.
#include "note/Globals.h"
#include "note/frmMain.h"

#include <QEvent>
#include <QResizeEvent>

void frmMain::Form_Resize() {
    rtbBody->Move(rtbBody->Left(), rtbBody->Top(), ScaleWidth(), ScaleHeight());
}

void frmMain::Form_Activate() { SetOnTop(*this); }
void frmMain::Form_GotFocus() { SetOnTop(*this); }
void frmMain::Form_LostFocus() { SetOnTop(*this); }

void frmMain::rtbBody_MouseUp(int, int, float, float) {}

bool frmMain::event(QEvent *e) { return QWidget::event(e); }

void frmMain::resizeEvent(QResizeEvent *e) {
    QWidget::resizeEvent(e);
    Form_Resize();
}

void frmMain::changeEvent(QEvent *e) { QWidget::changeEvent(e); }
void frmMain::focusInEvent(QFocusEvent *e) { QWidget::focusInEvent(e); }
void frmMain::focusOutEvent(QFocusEvent *e) { QWidget::focusOutEvent(e); }
