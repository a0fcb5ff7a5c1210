#include "platform/window/DesktopTheme.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformtheme.h>
#include <qpa/qplatformthemefactory_p.h>
#include <qpa/qwindowsysteminterface.h>

namespace {
struct Held {
    bool held = false;
    bool broughtIn = false;
    QByteArray desktop; // XDG_CURRENT_DESKTOP as the session set it
};
Held &state() {
    static Held h;
    return h;
}

// The desktops for which Qt loads the GTK theme.
bool gtkDesktop(const QByteArray &names) {
    for (const QByteArray &name : names.toUpper().split(':'))
        if (name == "GNOME" || name == "X-CINNAMON" || name == "UNITY" || name == "MATE" ||
            name == "XFCE" || name == "LXDE")
            return true;
    return false;
}
} // namespace

void holdBackDesktopTheme() {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORMTHEME")) return;
    const QByteArray desktop = qgetenv("XDG_CURRENT_DESKTOP");
    if (!gtkDesktop(desktop)) return;
    state().held = true;
    state().desktop = desktop;
    // A desktop Qt does not know by name gets the theme of that name built into Qt, if any
    // (GNOME's: its dialog button order and icon theme), else the generic one; "X-" names
    // are the freedesktop form for such desktops.
    QByteArray stand;
    for (const QByteArray &name : desktop.split(':'))
        stand += (stand.isEmpty() ? "X-" : ":X-") + name;
    qputenv("XDG_CURRENT_DESKTOP", stand);
}

void restoreDesktopEnvironment() {
    if (state().held) qputenv("XDG_CURRENT_DESKTOP", state().desktop);
}

void bringInDesktopTheme() {
    Held &s = state();
    if (!s.held || s.broughtIn || !qGuiApp) return;
    s.broughtIn = true;
    // The theme Qt would have loaded at start-up. The first theme stays alive: the fonts and
    // palettes taken from it are still in use.
    QPlatformTheme *theme = QPlatformThemeFactory::create(QStringLiteral("gtk3"));
    if (!theme) return;
    QGuiApplicationPrivate::platform_theme = theme;
    // The palette (a dark desktop's among them) follows the theme as on the desktop's own
    // change of theme: every window of the program looks like the desktop's from now on,
    // not only the dialogs the theme draws itself.
    QWindowSystemInterface::handleThemeChange<QWindowSystemInterface::SynchronousDelivery>(nullptr);
}
