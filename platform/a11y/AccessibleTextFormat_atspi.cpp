// A format change of the editor's selection, told to a reader as changed text attributes. The
// toolkit tells it as the text deleted and inserted again (its document reports the changed
// range as removed and added), and its bridge sends no attributes-changed event at all; the
// note holds back the toolkit's text events of the editor meanwhile and sends the event itself
// on the bridge's connection. An announcement's object appearing is sent the same way: the
// bridge tells no object's appearing.
#include "platform/a11y/Accessibility.h"
#include "platform/a11y/AccessibleInterfaces.h"
#include "platform/a11y/AtSpiBridge.h"

#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/private/qspiaccessiblebridge_p.h>
#include <qpa/qplatformintegration.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QTextEdit>

namespace {
// The application that an event comes from, as the accessibility bus names it.
struct Application {
    QString service;
    QDBusObjectPath path;
};
QDBusArgument &operator<<(QDBusArgument &a, const Application &app) {
    a.beginStructure();
    a << app.service << app.path;
    a.endStructure();
    return a;
}
const QDBusArgument &operator>>(const QDBusArgument &a, Application &app) {
    a.beginStructure();
    a >> app.service >> app.path;
    a.endStructure();
    return a;
}

const QString kAccessiblePath = QStringLiteral("/org/a11y/atspi/accessible/");

// Sends the object event `member` ("TextAttributesChanged", "StateChanged") of `object` with
// its detail on the bridge's connection.
void sendObjectEvent(QObject *object, const QString &member, const QString &detail, int detail1,
                     const QVariant &data) {
    QSpiAccessibleBridge *bridge = atSpiBridge();
    if (!bridge || !bridge->isActive()) return;
    QDBusConnection bus = bridge->dBusConnection();
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    if (!bus.isConnected() || !iface) return;
    static const QMetaType registered = qDBusRegisterMetaType<Application>();
    Q_UNUSED(registered);
    // The object's path is the one the bridge gives it: its id in the toolkit's cache.
    QDBusMessage m =
        QDBusMessage::createSignal(kAccessiblePath + QString::number(QAccessible::uniqueId(iface)),
                                   QStringLiteral("org.a11y.atspi.Event.Object"), member);
    m.setArguments({detail, detail1, 0, QVariant::fromValue(QDBusVariant(data)),
                    QVariant::fromValue(Application{bus.baseService(),
                                                    QDBusObjectPath(kAccessiblePath + "root")})});
    bus.send(m);
}

void sendTextAttributesChanged(QTextEdit *editor) {
    sendObjectEvent(editor, QStringLiteral("TextAttributesChanged"), QString(), 0, QString());
}

QTextEdit *g_formatting = nullptr;
QAccessible::UpdateHandler g_toolkitHandler = nullptr;

// Every event as the toolkit would send it, but the formatted editor's text changes.
void withoutFormattedText(QAccessibleEvent *event) {
    switch (event->type()) {
    case QAccessible::TextInserted:
    case QAccessible::TextRemoved:
    case QAccessible::TextUpdated:
        if (event->object() == g_formatting) return;
        break;
    default:
        break;
    }
    if (g_toolkitHandler) {
        g_toolkitHandler(event);
    } else if (QPlatformIntegration *integration = QGuiApplicationPrivate::platformIntegration()) {
        if (QPlatformAccessibility *platform = integration->accessibility())
            platform->notifyAccessibilityUpdate(event);
    }
}
} // namespace

void tellShown(QObject *object) {
    sendObjectEvent(object, QStringLiteral("StateChanged"), QStringLiteral("showing"), 1, 0);
}

TextFormatChange::TextFormatChange(QTextEdit *editor) {
    if (g_formatting || !QAccessible::isActive() || !editor->textCursor().hasSelection()) return;
    editor_ = g_formatting = editor;
    g_toolkitHandler = QAccessible::installUpdateHandler(withoutFormattedText);
}

TextFormatChange::~TextFormatChange() {
    if (!editor_) return;
    QAccessible::installUpdateHandler(g_toolkitHandler);
    g_toolkitHandler = nullptr;
    g_formatting = nullptr;
    sendTextAttributesChanged(editor_);
}
