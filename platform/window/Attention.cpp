/*
 * Waits out a grace period and then, if the window is still not active or is minimised, flashes it
 * and sends a desktop notification over the session bus.
 */
#include "platform/window/Attention.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QPointer>
#include <QTimer>
#include <QVariantMap>
#include <QWidget>

namespace {
void notifyDesktop(const QString &title) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    QDBusMessage m = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // 0 replaces no earlier notification, -1 leaves the expiry to the service, and the urgency
    // hint has to travel as a byte, hence the uchar.
    m << QApplication::applicationName() << uint(0) << QStringLiteral("stikora") << title
      << QString() << QStringList()
      << QVariantMap{{QStringLiteral("urgency"), QVariant::fromValue(uchar(2))}} << int(-1);
    // No answer is awaited: a session without the service only loses the notification.
    bus.asyncCall(m);
}
} // namespace

void askForAttentionUnlessActive(QWidget &window, const QString &title) {
    // With the window as context, the timer's call is dropped when the window is destroyed first.
    QTimer::singleShot(kActivationGraceMs, &window, [w = QPointer<QWidget>(&window), title] {
        if (!w || (w->isActiveWindow() && !w->isMinimized())) return;
        QApplication::alert(w, 0);
        notifyDesktop(title);
    });
}
