// Roles that the toolkit's bridge cannot give: its table of roles has no "menu" and no "check
// menu item", so a submenu's item would be heard as a plain menu item and a checkable item
// without its check. Once the bridge is on, the note answers the role questions about those
// items itself and passes every other request on the accessibility bus to the bridge.
#include "platform/a11y/AccessibleInterfaces.h"
#include "platform/a11y/AtSpiBridge.h"

#include <QtGui/private/qspiaccessiblebridge_p.h>

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QPointer>
#include <QTimer>

namespace {
const QString kAccessibleTree = QStringLiteral("/org/a11y/atspi/accessible");

// AT-SPI's role numbers (AtspiRole).
constexpr uint kRoleCheckMenuItem = 8;
constexpr uint kRoleMenu = 33;

class OwnRoles : public QDBusVirtualObject {
  public:
    OwnRoles(QDBusVirtualObject *toolkit, QObject *parent)
        : QDBusVirtualObject(parent), toolkit_(toolkit) {}

    QString introspect(const QString &path) const override {
        return toolkit_ ? toolkit_->introspect(path) : QString();
    }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override {
        if (message.interface() == QLatin1String("org.a11y.atspi.Accessible"))
            if (answered(message, connection)) return true;
        return toolkit_ && toolkit_->handleMessage(message, connection);
    }

  private:
    static bool answered(const QDBusMessage &message, const QDBusConnection &connection) {
        const QString member = message.member();
        const bool number = member == QLatin1String("GetRole");
        if (!number && member != QLatin1String("GetRoleName") &&
            member != QLatin1String("GetLocalizedRoleName"))
            return false;
        // An object's path ends in its id in the toolkit's cache.
        const QString id = message.path().section(u'/', -1);
        bool ok = false;
        const QAccessible::Id value = id.toUInt(&ok);
        QAccessibleInterface *iface = ok ? QAccessible::accessibleInterface(value) : nullptr;
        uint role = 0;
        QString name;
        switch (iface ? menuItemKind(iface) : MenuItemKind::Plain) {
        case MenuItemKind::Plain:
            return false;
        case MenuItemKind::Submenu:
            role = kRoleMenu;
            name = QStringLiteral("menu");
            break;
        case MenuItemKind::Checkable:
            role = kRoleCheckMenuItem;
            name = QStringLiteral("check menu item");
            break;
        }
        return connection.send(message.createReply(number ? QVariant(role) : QVariant(name)));
    }

    QPointer<QDBusVirtualObject> toolkit_;
};

// The bridge's requests go through OwnRoles from the moment it is on (it registers its tree on
// the accessibility bus as it turns on, after telling the observers).
class BridgeTurnsOn : public QAccessible::ActivationObserver {
  public:
    void accessibilityActiveChanged(bool active) override {
        if (!active || done_) return;
        QTimer::singleShot(0, QCoreApplication::instance(), [this] { takeOver(); });
    }

  private:
    void takeOver() {
        QSpiAccessibleBridge *bridge = atSpiBridge();
        if (done_ || !bridge || !bridge->isActive()) return;
        QDBusConnection bus = bridge->dBusConnection();
        auto *toolkit = bridge->findChild<QDBusVirtualObject *>(QString(), Qt::FindDirectChildrenOnly);
        if (!bus.isConnected() || !toolkit || bus.objectRegisteredAt(kAccessibleTree) != toolkit)
            return;
        done_ = true;
        bus.unregisterObject(kAccessibleTree);
        auto *own = new OwnRoles(toolkit, bridge);
        if (!bus.registerVirtualObject(kAccessibleTree, own, QDBusConnection::SubPath))
            bus.registerVirtualObject(kAccessibleTree, toolkit, QDBusConnection::SubPath);
    }
    bool done_ = false;
};
} // namespace

void giveOwnRolesOnceBridgeIsOn() {
    static BridgeTurnsOn observer;
    QAccessible::installActivationObserver(&observer);
}
