// When the toolkit's bridge to the desktop's accessibility bus (AT-SPI) is on. The toolkit
// reads the desktop's accessibility status once, as the bridge is made, and never again; the
// note follows the status itself from its first paint on and has the bridge look again when
// it changes. With no session bus the bridge is made without one, so that the D-Bus library
// does not start a bus of its own for it (autolaunch).
#include "platform/a11y/Accessibility.h"
#include "platform/a11y/AtSpiBridge.h"

#include <QtGui/private/dbusconnection_p.h>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/private/qspiaccessiblebridge_p.h>
#include <qpa/qplatformintegration.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QPointer>
#include <QTimer>
#include <QVariantMap>

#include <sys/stat.h>

namespace {
const char *const kBusAddress = "DBUS_SESSION_BUS_ADDRESS";
// An address of no transport: the D-Bus library fails on it at once, without a process.
const char *const kNoBus = "disabled:";
bool g_busHeldBack = false;

// The session bus the D-Bus library finds without starting one: its address in the
// environment, or the socket in the user's runtime folder.
bool sessionBusAround() {
    if (!qEnvironmentVariableIsEmpty(kBusAddress)) return true;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.isEmpty()) return false;
    struct stat st {};
    return ::stat((runtime + "/bus").constData(), &st) == 0 && S_ISSOCK(st.st_mode);
}

// The bridge keeps its link to the accessibility bus in a private member; an explicit
// instantiation may name a private member, and the friend it defines hands it out.
using LinkMember = DBusConnection *QSpiAccessibleBridge::*;
LinkMember bridgeLinkMember();
template <LinkMember Member> struct BridgeLink {
    friend LinkMember bridgeLinkMember() { return Member; }
};
template struct BridgeLink<&QSpiAccessibleBridge::dbusConnection>;

// The bridge reads the status again and, when it now says on, joins the accessibility bus and
// registers the note, as it does at start. A link that the bus's address on the X display
// already joined at start says on but was never heard by the bridge: the bridge is told then.
void bridgeReadsStatusAgain() {
    QSpiAccessibleBridge *bridge = atSpiBridge();
    DBusConnection *link = bridge ? bridge->*bridgeLinkMember() : nullptr;
    if (!link) return;
    QMetaObject::invokeMethod(link, "serviceRegistered");
    if (link->isEnabled() && bridge->dBusConnection().isConnected() && !bridge->isActive())
        bridge->enabledChanged(true);
}

const QString kA11yService = QStringLiteral("org.a11y.Bus");
const QString kA11yPath = QStringLiteral("/org/a11y/bus");
const QString kStatusInterface = QStringLiteral("org.a11y.Status");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

class StatusWatch : public QObject {
    Q_OBJECT
  public:
    explicit StatusWatch(QObject *parent) : QObject(parent) {}

    void start() {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) return;
        bus.connect(kA11yService, kA11yPath, kProperties, QStringLiteral("PropertiesChanged"), this,
                    SLOT(changed(QString, QVariantMap, QStringList)));
        // The status may have turned on between the bridge's reading and now.
        QDBusMessage m = QDBusMessage::createMethodCall(kA11yService, kA11yPath, kProperties,
                                                        QStringLiteral("GetAll"));
        m << kStatusInterface;
        bus.callWithCallback(m, this, SLOT(read(QVariantMap)));
    }

  private slots:
    void changed(const QString &interface, const QVariantMap &, const QStringList &) {
        if (interface == kStatusInterface) bridgeReadsStatusAgain();
    }
    void read(const QVariantMap &status) {
        const bool on = status.value(QStringLiteral("IsEnabled")).toBool() ||
                        status.value(QStringLiteral("ScreenReaderEnabled")).toBool();
        if (on && !QAccessible::isActive()) bridgeReadsStatusAgain();
    }
};

// Starts the watch once the first window has painted: the start of a note waits for none of it.
class AfterFirstPaint : public QObject {
  public:
    explicit AfterFirstPaint(QObject *parent) : QObject(parent) {}

  protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint) {
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                (new StatusWatch(parent()))->start();
                deleteLater();
            });
        }
        return false;
    }
};
} // namespace

QSpiAccessibleBridge *atSpiBridge() {
    QPlatformIntegration *integration = QGuiApplicationPrivate::platformIntegration();
    return integration ? dynamic_cast<QSpiAccessibleBridge *>(integration->accessibility())
                       : nullptr;
}

void prepareAccessibilityBridge() {
    if (sessionBusAround()) return;
    qputenv(kBusAddress, kNoBus);
    g_busHeldBack = true;
}

void startAccessibilityBridge() {
    if (g_busHeldBack) {
        // The bridge is made now, finds no bus and stays off; the toolkit keeps the failed
        // session bus, so that no later call starts one either. Started programs get the
        // environment as it was.
        QAccessible::isActive();
        qunsetenv(kBusAddress);
        g_busHeldBack = false;
        return;
    }
    giveOwnRolesOnceBridgeIsOn();
    // NO_AT_BRIDGE=1, the desktop's usual switch against the bridge, leaves it to the toolkit.
    if (qEnvironmentVariableIntValue("NO_AT_BRIDGE") == 1) return;
    qApp->installEventFilter(new AfterFirstPaint(qApp));
}

#include "AccessibilityBridge_atspi.moc"
