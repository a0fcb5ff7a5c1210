/*
 * Records the last form to be active: a change of focus window stores the active window if
 * countsAsForm accepts it, and lastActiveForm reads that record.
 */
#include "platform/window/ActiveForm.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {
// The QPointer turns null when its widget is destroyed, so a deleted form leaves no dangling
// pointer.
QPointer<QWidget> &lastForm() {
    static QPointer<QWidget> w;
    return w;
}
} // namespace

bool countsAsForm(const QWidget *window) {
    if (!window || !window->isWindow()) return false;
    const Qt::WindowType type = window->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip) return false;
    return !window->inherits("QMessageBox") && !window->inherits("QFileDialog") &&
           !window->inherits("QColorDialog") && !window->inherits("QFontDialog");
}

void followActiveForms() {
    static bool following = false;
    if (following) return;
    following = true;
    // focusWindowChanged comes after the activation events of the change it reports.
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, [](QWindow *) {
        // Null while no window of the program is active; countsAsForm rejects that, so the earlier
        // form stays recorded.
        QWidget *active = QApplication::activeWindow();
        if (countsAsForm(active)) lastForm() = active;
    });
}

QWidget *lastActiveForm() {
    return lastForm().data();
}
