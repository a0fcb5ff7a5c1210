#include "platform/editor/CaretRest.h"

#include <QApplication>
#include <QEvent>
#include <QTimerEvent>

CaretRest::CaretRest(int idleMs, QObject *parent) : QObject(parent), idleMs_(idleMs) {
    qApp->installEventFilter(this);
    idle_.start(idleMs_, this);
}

CaretRest::~CaretRest() {
    wake();
}

bool CaretRest::eventFilter(QObject *, QEvent *e) {
    switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::InputMethod:
        wake();
        idle_.start(idleMs_, this);
        break;
    default:
        break;
    }
    return false;
}

void CaretRest::timerEvent(QTimerEvent *e) {
    if (e->timerId() != idle_.timerId()) {
        QObject::timerEvent(e);
        return;
    }
    idle_.stop();
    // Every text control stops its blink timer on the change and draws its caret steadily.
    const int flashTime = QApplication::cursorFlashTime();
    if (flashTime <= 0) return; // the desktop does not blink at all
    flashTime_ = flashTime;
    QApplication::setCursorFlashTime(0);
}

void CaretRest::wake() {
    if (flashTime_ <= 0) return;
    QApplication::setCursorFlashTime(flashTime_);
    flashTime_ = 0;
}
