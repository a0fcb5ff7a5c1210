#include "platform/window/GraphicalSession.h"

#include "platform/window/WindowManager.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <cstdio>
#include <cstring>

#ifndef Q_OS_WIN
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace {
#ifndef Q_OS_WIN
// The compositor's socket: WAYLAND_DISPLAY as a path, or a name in XDG_RUNTIME_DIR.
bool waylandCompositorReachable() {
    const QString name = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (name.isEmpty()) return false;
    const QString path = QDir::isAbsolutePath(name)
                             ? name
                             : qEnvironmentVariable("XDG_RUNTIME_DIR") + u'/' + name;
    const QByteArray bytes = QFile::encodeName(path);
    sockaddr_un addr{};
    if (bytes.size() >= qsizetype(sizeof addr.sun_path)) return false;
    addr.sun_family = AF_UNIX;
    memcpy(addr.sun_path, bytes.constData(), size_t(bytes.size()));
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool ok = connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
    close(fd);
    return ok;
}

bool waylandPluginInstalled() {
    QStringList dirs = qEnvironmentVariable("QT_PLUGIN_PATH").split(u':', Qt::SkipEmptyParts);
    dirs << QLibraryInfo::path(QLibraryInfo::PluginsPath);
    for (const QString &d : dirs)
        if (!QDir(d + QStringLiteral("/platforms"))
                 .entryList({QStringLiteral("libqwayland*.so")}, QDir::Files)
                 .isEmpty())
            return true;
    return false;
}
#endif
} // namespace

bool chooseGraphicalSession() {
#ifdef Q_OS_WIN
    return true;
#else
    const QByteArray asked = qgetenv("QT_QPA_PLATFORM");
    const bool askedX = asked == "xcb", askedWayland = asked.startsWith("wayland");
    if (!asked.isEmpty() && !askedX && !askedWayland) return true;
    if (!askedWayland && xDisplayReachable()) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        return true;
    }
    if (!askedX && waylandCompositorReachable() && waylandPluginInstalled()) {
        if (asked.isEmpty()) qputenv("QT_QPA_PLATFORM", "wayland");
        return true;
    }
    std::fputs("Stikora needs a graphical session: no X11 or Wayland display found\n", stderr);
    return false;
#endif
}

void releaseSessionProbe() {
    closeDisplayProbe();
}
