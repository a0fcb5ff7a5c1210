#include "platform/window/ApplicationFont.h"

#include <QGuiApplication>
#include <QtGui/private/qguiapplication_p.h>
#include <optional>

namespace {
std::optional<QFont> g_desktop;
} // namespace

void borrowApplicationFont(const QFont &font) {
    if (g_desktop || !qGuiApp) return;
    // Made from the theme first, when nothing has asked for it yet.
    g_desktop = QGuiApplication::font();
    if (!QGuiApplicationPrivate::app_font) {
        g_desktop.reset();
        return;
    }
    *QGuiApplicationPrivate::app_font = font;
}

void returnApplicationFont() {
    if (!g_desktop) return;
    *QGuiApplicationPrivate::app_font = *g_desktop;
    g_desktop.reset();
}
