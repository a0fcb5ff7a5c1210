// What the toolkit's bridge cannot give, answered by the note itself once the bridge is on;
// every other request on the accessibility bus goes on to the bridge:
// - roles its table has no name for: "menu" and "check menu item", so that a submenu's item
//   is not heard as a plain menu item nor a checkable item without its check;
// - the text attributes of a one-line field: the toolkit gives an empty run at every offset,
//   and a reader that reads by runs leaves the last character out ("Stikor" for "Stikora");
// - the group of an option: the toolkit has no member-of relation, so a reader cannot say
//   "3 of 6" of an option among the options of its group.
#include "platform/a11y/AccessibleInterfaces.h"
#include "platform/a11y/AtSpiBridge.h"

#include <QtGui/private/qspiaccessiblebridge_p.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QRadioButton>
#include <QTimer>

namespace {
const QString kAccessibleTree = QStringLiteral("/org/a11y/atspi/accessible");

const QString kAccessiblePath = QStringLiteral("/org/a11y/atspi/accessible/");

// AT-SPI's role numbers (AtspiRole).
constexpr uint kRoleCheckMenuItem = 8;
constexpr uint kRoleMenu = 33;
// AT-SPI's relation numbers (AtspiRelationType).
constexpr uint kLabelFor = 1, kLabelledBy = 2, kControllerFor = 3, kControlledBy = 4, kMemberOf = 5;

// An object on the bus: its connection's name and its path, (so).
struct ObjectRef {
    QString service;
    QDBusObjectPath path;
};
QDBusArgument &operator<<(QDBusArgument &a, const ObjectRef &o) {
    a.beginStructure();
    a << o.service << o.path;
    a.endStructure();
    return a;
}
const QDBusArgument &operator>>(const QDBusArgument &a, ObjectRef &o) {
    a.beginStructure();
    a >> o.service >> o.path;
    a.endStructure();
    return a;
}
// One relation and its targets, (ua(so)).
struct Relation {
    uint type = 0;
    QList<ObjectRef> targets;
};
QDBusArgument &operator<<(QDBusArgument &a, const Relation &r) {
    a.beginStructure();
    a << r.type << r.targets;
    a.endStructure();
    return a;
}
const QDBusArgument &operator>>(const QDBusArgument &a, Relation &r) {
    a.beginStructure();
    a >> r.type >> r.targets;
    a.endStructure();
    return a;
}
using Attributes = QMap<QString, QString>;
} // namespace
Q_DECLARE_METATYPE(ObjectRef)
Q_DECLARE_METATYPE(Relation)

namespace {
void registerTypes() {
    static const bool done = [] {
        qDBusRegisterMetaType<ObjectRef>();
        qDBusRegisterMetaType<QList<ObjectRef>>();
        qDBusRegisterMetaType<Relation>();
        qDBusRegisterMetaType<QList<Relation>>();
        qDBusRegisterMetaType<Attributes>();
        return true;
    }();
    Q_UNUSED(done);
}

// The object the bridge calls `iface`: its path ends in the interface's id in the toolkit's
// cache.
ObjectRef refOf(QAccessibleInterface *iface, const QDBusConnection &connection) {
    return {connection.baseService(),
            QDBusObjectPath(kAccessiblePath + QString::number(QAccessible::uniqueId(iface)))};
}

QAccessibleInterface *interfaceAt(const QDBusMessage &message) {
    const QString id = message.path().section(u'/', -1);
    bool ok = false;
    const QAccessible::Id value = id.toUInt(&ok);
    return ok ? QAccessible::accessibleInterface(value) : nullptr;
}

// The options of the group `button` is in, in their order; empty for any other control.
QList<QAbstractButton *> optionGroupOf(QObject *object) {
    auto *option = qobject_cast<QRadioButton *>(object);
    if (!option) return {};
    if (QButtonGroup *group = option->group()) return group->buttons();
    QList<QAbstractButton *> options;
    if (option->autoExclusive() && option->parentWidget())
        for (QRadioButton *o : option->parentWidget()->findChildren<QRadioButton *>(
                 QString(), Qt::FindDirectChildrenOnly))
            if (o->autoExclusive()) options.append(o);
    return options;
}

class OwnRoles : public QDBusVirtualObject {
  public:
    OwnRoles(QDBusVirtualObject *toolkit, QObject *parent)
        : QDBusVirtualObject(parent), toolkit_(toolkit) {}

    QString introspect(const QString &path) const override {
        return toolkit_ ? toolkit_->introspect(path) : QString();
    }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override {
        if (message.interface() == QLatin1String("org.a11y.atspi.Accessible"))
            if (answered(message, connection) || relationsAnswered(message, connection))
                return true;
        if (message.interface() == QLatin1String("org.a11y.atspi.Text"))
            if (attributesAnswered(message, connection)) return true;
        return toolkit_ && toolkit_->handleMessage(message, connection);
    }

  private:
    // A one-line field's text is one run without attributes of its own, whatever the offset.
    static bool attributesAnswered(const QDBusMessage &message, const QDBusConnection &connection) {
        const QString member = message.member();
        if (member != QLatin1String("GetAttributeRun") && member != QLatin1String("GetAttributes"))
            return false;
        QAccessibleInterface *iface = interfaceAt(message);
        if (!iface || !qobject_cast<QLineEdit *>(iface->object()) || !iface->textInterface())
            return false;
        registerTypes();
        const int length = iface->textInterface()->characterCount();
        return connection.send(message.createReply({QVariant::fromValue(Attributes()), 0, length}));
    }

    // An option's relations are the toolkit's and its group: the group's options, last first
    // (as readers take them, counting the position from the end).
    static bool relationsAnswered(const QDBusMessage &message, const QDBusConnection &connection) {
        if (message.member() != QLatin1String("GetRelationSet")) return false;
        QAccessibleInterface *iface = interfaceAt(message);
        const QList<QAbstractButton *> options =
            iface ? optionGroupOf(iface->object()) : QList<QAbstractButton *>();
        if (options.isEmpty()) return false;
        registerTypes();
        QList<Relation> relations;
        for (const auto &[other, kind] : iface->relations()) {
            uint type = 0;
            if (kind & QAccessible::Label)
                type = kLabelledBy;
            else if (kind & QAccessible::Labelled)
                type = kLabelFor;
            else if (kind & QAccessible::Controller)
                type = kControlledBy;
            else if (kind & QAccessible::Controlled)
                type = kControllerFor;
            if (type) relations.append({type, {refOf(other, connection)}});
        }
        Relation group{kMemberOf, {}};
        for (auto it = options.crbegin(); it != options.crend(); ++it)
            if (QAccessibleInterface *o = QAccessible::queryAccessibleInterface(*it))
                group.targets.append(refOf(o, connection));
        relations.append(group);
        return connection.send(message.createReply(QVariant::fromValue(relations)));
    }

    static bool answered(const QDBusMessage &message, const QDBusConnection &connection) {
        const QString member = message.member();
        const bool number = member == QLatin1String("GetRole");
        if (!number && member != QLatin1String("GetRoleName") &&
            member != QLatin1String("GetLocalizedRoleName"))
            return false;
        QAccessibleInterface *iface = interfaceAt(message);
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
        auto *toolkit =
            bridge->findChild<QDBusVirtualObject *>(QString(), Qt::FindDirectChildrenOnly);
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
