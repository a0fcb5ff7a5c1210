/*
 * Picks the window a new dialog stands over, a visible modal one before the remembered main
 * window, and makes the dialog its child.
 */
#include "platform/dialogs/DialogOwner.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

namespace {
// A QPointer, so a main window destroyed meanwhile reads as null in dialogOwner() instead of
// dangling.
QPointer<QWidget> &mainWindow() {
    static QPointer<QWidget> w;
    return w;
}
} // namespace

void setDialogOwner(QWidget *window) {
    mainWindow() = window;
}

QWidget *dialogOwner() {
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal->isVisible())
        return modal;
    if (QWidget *w = mainWindow(); w && w->isVisible()) return w;
    return nullptr;
}

void ownDialog(QDialog &dialog) {
    QWidget *owner = dialogOwner();
    if (owner && owner != &dialog)
        // A parent keeps the dialog's own flags only when they are given again.
        dialog.setParent(owner, dialog.windowFlags() | Qt::Dialog);
    dialog.setWindowFlags(dialog.windowFlags() | kDialogBand);
}
