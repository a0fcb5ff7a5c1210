/*
 * Sets up a fixed-size modal dialog that swallows the cancel key and reports focus changes.
 * watchFocus makes the dialog an event filter on the field and stores the callback, which
 * eventFilter runs before the field itself handles the event.
 */
#include "properties/PropertiesWindow.h"

#include "platform/dialogs/DialogOwner.h"

#include <QEvent>
#include <QKeyEvent>

PropertiesWindow::PropertiesWindow(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint | kDialogBand) {
    setModal(true);
    setSizeGripEnabled(false);
}

void PropertiesWindow::watchFocus(QWidget *field, std::function<void()> gotFocus) {
    field->installEventFilter(this);
    focusWatches_.emplace_back(field, std::move(gotFocus));
}

void PropertiesWindow::keyPressEvent(QKeyEvent *e) {
    // No button is the cancel button: Escape does nothing, the close box still closes.
    if (e->matches(QKeySequence::Cancel)) {
        // Must not reach QDialog, whose own handler rejects the dialog on this key.
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool PropertiesWindow::eventFilter(QObject *watched, QEvent *e) {
    // A field watched twice gets both callbacks, in the order added. A callback must not call
    // watchFocus: growing the vector would invalidate this loop.
    if (e->type() == QEvent::FocusIn)
        for (const auto &[field, gotFocus] : focusWatches_)
            if (field == watched) gotFocus();
    return QDialog::eventFilter(watched, e);
}
