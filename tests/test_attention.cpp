// The alarm's request for attention: a window that is not active a moment after its alarm
// tried to raise it gets a desktop notification titled after the note; an active one none.
// A session bus of the test's own carries the notification to a stand-in for the desktop's
// notification service.
#include "platform/window/Attention.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

class FakeNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
  public:
    QStringList summaries;
  public slots:
    // Answered only once every call sent before it on the same connection has been handled.
    void Sync() {}
    uint Notify(const QString &, uint, const QString &, const QString &summary, const QString &,
                const QStringList &, const QVariantMap &, int) {
        summaries << summary;
        return uint(summaries.size());
    }
};

namespace {
class AttentionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty()) GTEST_SKIP() << "no dbus-daemon (Debian package dbus-daemon)";
        bus.start(daemon, {"--session", "--nofork", "--nosyslog", "--print-address=1"});
        ASSERT_TRUE(bus.waitForStarted(5000));
        QByteArray address;
        while (!address.contains('\n') && bus.waitForReadyRead(5000))
            address += bus.readAllStandardOutput();
        address = address.trimmed();
        ASSERT_FALSE(address.isEmpty());
        // Before the program's first use of the session bus, which this process has not made.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        service =
            QDBusConnection::connectToBus(QString::fromLatin1(address), QStringLiteral("fake"));
        ASSERT_TRUE(service.isConnected());
        ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.Notifications")));
        ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &fake,
                                           QDBusConnection::ExportAllSlots));
    }
    void TearDown() override {
        QDBusConnection::disconnectFromBus(QStringLiteral("fake"));
        bus.kill();
        bus.waitForFinished(5000);
    }

    QProcess bus;
    QDBusConnection service{QString()};
    FakeNotifications fake;
};

TEST_F(AttentionTest, WindowLeftInactiveBringsANotificationWithTheNotesTitle) {
    QWidget window; // never shown, so never active
    askForAttentionUnlessActive(window, QStringLiteral("Groceries, \"weekly\" list"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !fake.summaries.isEmpty(); }, 5000));
    EXPECT_EQ(fake.summaries, QStringList{QStringLiteral("Groceries, \"weekly\" list")});
}

TEST_F(AttentionTest, ActiveWindowBringsNone) {
    QWidget window;
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    askForAttentionUnlessActive(window, QStringLiteral("Groceries"));
    // The request has made up its mind once a timer of its grace, started after it, has fired;
    // a call sent to the service then on the program's connection comes after its notification.
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP()
            << "the program's session bus is the ended one of an earlier test in this process";
    bool decided = false;
    QTimer::singleShot(kActivationGraceMs, [&] { decided = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return decided; }, 5000));
    QDBusPendingCall sync = QDBusConnection::sessionBus().asyncCall(QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Sync")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sync.isFinished(); }, 5000));
    ASSERT_FALSE(sync.isError()) << sync.error().message().toStdString();
    EXPECT_TRUE(fake.summaries.isEmpty());
}
} // namespace

#include "test_attention.moc"
