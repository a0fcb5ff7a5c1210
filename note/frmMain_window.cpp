// Window behaviour of the note: the editor fills the client area, activation and focus
// changes re-apply always-on-top, a right click opens the popup menu.
#include "note/NoteHooks.h"
#include "note/NoteOperations.h"
#include "note/frmMain.h"
#include "platform/window/ActiveForm.h"
#include "platform/window/Twips.h"
#include "platform/window/WindowManager.h"

#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QResizeEvent>

void frmMain::Form_Resize() {
    float height = ScaleHeight();
    if (notice_ && !notice_->isHidden()) {
        const int h = notice_->heightForWidth(width());
        notice_->setGeometry(0, qMax(0, this->height() - h), width(), h);
        height = qMax(0.0f, height - float(h) * twipsPerPixelY());
    }
    rtbBody->Move(rtbBody->Left(), rtbBody->Top(), ScaleWidth(), height);
}

void frmMain::setNotice(const QString &text) {
    if (!notice_) {
        if (text.isEmpty()) return;
        notice_ = new QLabel(this);
        notice_->setObjectName(QStringLiteral("notice"));
        notice_->setWordWrap(true);
        notice_->setMargin(3);
        notice_->setAutoFillBackground(true);
        notice_->setTextFormat(Qt::PlainText);
        notice_->setForegroundRole(QPalette::ToolTipText);
        notice_->setBackgroundRole(QPalette::ToolTipBase);
    }
    notice_->setText(text);
    notice_->setAccessibleName(text);
    notice_->setVisible(!text.isEmpty());
    Form_Resize();
}

QString frmMain::notice() const {
    return notice_ && !notice_->isHidden() ? notice_->text() : QString();
}

void frmMain::Form_Activate() {
    SetOnTop(*this);
}
void frmMain::Form_GotFocus() {
    SetOnTop(*this);
}
void frmMain::Form_LostFocus() {
    SetOnTop(*this);
}

void frmMain::rtbBody_MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers, float, float) {
    if (button == Qt::RightButton) noteHooks().popUpMenu(*this, QCursor::pos());
}

void frmMain::rtbBody_MenuKey() {
    noteHooks().popUpMenu(*this, rtbBody->caretScreenPosition());
}

void frmMain::setVisible(bool visible) {
    // The first show maps a note saved on top in the band already: a window manager may hold
    // back the activation (and with it Form_Activate) from a window the user did not open by
    // hand, and the note must not wait behind others until clicked. Set before the native
    // window exists, the band costs no remaking of it.
    if (visible && !shownBefore_) {
        shownBefore_ = true;
        SetOnTop(*this);
        QWidget::setVisible(visible);
        // Shown at the logon, when the desktop's manager may be starting too.
        keepMappedWhileManagerStarts(*this);
        return;
    }
    QWidget::setVisible(visible);
}

bool frmMain::event(QEvent *e) {
    switch (e->type()) {
    case QEvent::Show:
        followActiveForms(); // before the first activation
        break;
    case QEvent::WindowActivate: {
        // The note becomes the active form of its process only when it was not the last
        // active form: first shown, or back from a dialog of the note. Back from another
        // program (or from a message box or file dialog) it already was.
        const bool fromOtherForm = lastActiveForm() != this;
        const bool handled = QWidget::event(e);
        if (fromOtherForm) Form_Activate();
        return handled;
    }
    default:
        break;
    }
    return QWidget::event(e);
}

void frmMain::resizeEvent(QResizeEvent *e) {
    QWidget::resizeEvent(e);
    Form_Resize();
}

void frmMain::changeEvent(QEvent *e) {
    QWidget::changeEvent(e);
    // Minimising and restoring keep Qt's client size, so no resize event comes; the editor
    // is refitted all the same.
    if (e->type() == QEvent::WindowStateChange) Form_Resize();
    if (e->type() == QEvent::WindowTitleChange) nameEditor();
}

void frmMain::nameEditor() {
    if (rtbBody)
        rtbBody->setAccessibleName(windowTitle().isEmpty() ? QStringLiteral("Note text")
                                                           : windowTitle());
}

// Only the window itself, never its editor, gets these (the editor's focus is its own).
void frmMain::focusInEvent(QFocusEvent *e) {
    QWidget::focusInEvent(e);
    Form_GotFocus();
}

void frmMain::focusOutEvent(QFocusEvent *e) {
    QWidget::focusOutEvent(e);
    Form_LostFocus();
}
