/*
 * Shows a modal box, translating the numeric style into QMessageBox settings and the button
 * pressed back into a result number. A hook, when set, answers before the theme or a box is
 * touched.
 */
#include "platform/dialogs/MsgBox.h"

#include "platform/a11y/Accessibility.h"
#include "platform/dialogs/DialogOwner.h"
#include "platform/window/DesktopTheme.h"

#include <QApplication>
#include <QMessageBox>

namespace {
MsgBoxHook &hook() {
    // Built on first use, so it exists whenever a caller first sets or asks for it.
    static MsgBoxHook h;
    return h;
}
} // namespace

void setMsgBoxHook(MsgBoxHook h) {
    hook() = std::move(h);
}

int MsgBox(const QString &text, int style, const QString &title) {
    if (hook()) return hook()(text, style, title);

    bringInDesktopTheme(); // before the box takes its palette
    QMessageBox box;
    ownDialog(box);
    box.setWindowTitle(title);
    box.setText(text);
    // The icon is a number held in these bits, not a set of flags: vbExclamation (48) is 16 + 32,
    // so the masked value is compared whole. Style 36 gives 36 & 0x70 = 32, the question icon, and
    // 36 & 0x07 = 4, Yes and No.
    switch (style & 0x70) {
    case vbCritical:
        box.setIcon(QMessageBox::Critical);
        break;
    case vbQuestion:
        box.setIcon(QMessageBox::Question);
        break;
    case vbExclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case vbInformation:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        box.setIcon(QMessageBox::NoIcon);
        break;
    }
    describeMessageIcon(box);
    switch (style & 0x07) {
    case vbOKCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case vbYesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    default:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Cancel:
        return vbCancel;
    case QMessageBox::Yes:
        return vbYes;
    case QMessageBox::No:
        return vbNo;
    default:
        return vbOK;
    }
}
