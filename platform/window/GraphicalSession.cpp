/*
 * Chooses X11 or Wayland by trying the display connections and records the choice in
 * QT_QPA_PLATFORM, which Qt reads when the application object is made. chooseGraphicalSession
 * comes first, because it fills the shared Restart record with the arguments, environment and
 * deadline. beginToolkitStart and endToolkitStart then enclose the construction of the application
 * object: on X11, standard error goes to a memory file between them and onToolkitMessage watches
 * for a fatal message. A refused connection there leads to execve of the same program, which goes
 * through the choice again with the same deadline.
 */
#include "platform/window/GraphicalSession.h"

#include "platform/window/WindowManager.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QRandomGenerator>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
extern char **environ;
#endif

namespace {
#ifndef Q_OS_WIN
// Until when (the system's steady clock, in milliseconds) a refusing X server is asked
// again; handed to the program started again after the toolkit's connection was refused.
constexpr char kRetryUntil[] = "STIKORA_DISPLAY_RETRY_UNTIL";
constexpr qint64 kRetryForMs = 15000;

struct Restart {
    qint64 until = 0;
    // Borrowed, not copied: the array has to stay valid until the application object is made.
    char **argv = nullptr;
    std::vector<std::string> environment; // as the program was started
    // A memory file standing in for standard error and a duplicate of the real one; both are -1
    // while nothing is held.
    int heldStderr = -1, realStderr = -1;
    QtMessageHandler previous = nullptr;
};
Restart &restart() {
    static Restart r;
    return r;
}

qint64 nowMs() {
    using namespace std::chrono;
    // The steady clock counts on across execve, so a deadline taken before a restart still holds
    // after it.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// A pause of 30 to 250 ms, each note's its own, so that notes refused together do not all
// come back at the same moment.
void pauseBeforeAskingAgain() {
    std::this_thread::sleep_for(
        std::chrono::milliseconds(30 + QRandomGenerator::system()->bounded(220)));
}

void sayRefused(const QByteArray &reason) {
    std::fprintf(stderr, "Stikora: The X server refused the connection: %s\n",
                 reason.isEmpty() ? "no reason given" : reason.constData());
}

QByteArray readAll(int fd) {
    QByteArray out;
    // Standard error was a duplicate of this descriptor and shared its offset, so writing has left
    // it at the end.
    lseek(fd, 0, SEEK_SET);
    char buf[4096];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;)
        out.append(buf, n);
    return out;
}

// Standard error back in its place; returns what was written meanwhile.
QByteArray releaseStderr() {
    Restart &r = restart();
    if (r.heldStderr < 0) return {};
    dup2(r.realStderr, STDERR_FILENO);
    close(r.realStderr);
    QByteArray held = readAll(r.heldStderr);
    close(r.heldStderr);
    r.heldStderr = r.realStderr = -1;
    return held;
}

// The toolkit's fatal message when its platform could not start. After a refused display
// connection the program starts again while the few seconds last; it ends with the refusal
// once they are over. Any other fatal message goes on as the toolkit has it.
void onToolkitMessage(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    Restart &r = restart();
    if (type != QtFatalMsg) return r.previous(type, context, text);
    const QByteArray held = releaseStderr();
    QByteArray reason;
    const XDisplay now = probeXDisplay(&reason);
    closeDisplayProbe();
    // An open display also leads to a restart, since a slot may have come free meanwhile.
    if (now == XDisplay::Absent || !held.contains("could not connect to display")) {
        std::fwrite(held.constData(), 1, size_t(held.size()), stderr);
        qInstallMessageHandler(r.previous);
        return r.previous(type, context, text);
    }
    if (nowMs() < r.until) {
        pauseBeforeAskingAgain();
        std::vector<char *> env;
        for (std::string &e : r.environment)
            env.push_back(e.data());
        std::string until = std::string(kRetryUntil) + '=' + std::to_string(r.until);
        env.push_back(until.data());
        env.push_back(nullptr);
        // Returns only on failure, and then the refusal is reported below. Naming /proc/self/exe
        // needs neither PATH nor argv[0].
        execve("/proc/self/exe", r.argv, env.data());
    }
    if (reason.isEmpty()) reason = held.left(held.indexOf('\n')).trimmed();
    sayRefused(reason);
    std::fflush(stderr);
    std::_Exit(1);
}

// The compositor's socket: WAYLAND_DISPLAY as a path, or a name in XDG_RUNTIME_DIR.
bool waylandCompositorReachable() {
    const QString name = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (name.isEmpty()) return false;
    const QString path =
        QDir::isAbsolutePath(name) ? name : qEnvironmentVariable("XDG_RUNTIME_DIR") + u'/' + name;
    const QByteArray bytes = QFile::encodeName(path);
    sockaddr_un addr{};
    // Leaves room for the closing zero that the zeroed addr supplies: a sun_path of 108 bytes
    // takes a path of 107 at most.
    if (bytes.size() >= qsizetype(sizeof addr.sun_path)) return false;
    addr.sun_family = AF_UNIX;
    memcpy(addr.sun_path, bytes.constData(), size_t(bytes.size()));
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // A socket file can outlast its compositor; only a connection shows that something listens.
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

bool chooseGraphicalSession(char **argv) {
#ifdef Q_OS_WIN
    Q_UNUSED(argv);
    return true;
#else
    Restart &r = restart();
    r.argv = argv;
    bool restarted = false;
    // A deadline inherited from the run before is kept, so restarts share one wait: set to 115000
    // at 100000, it leaves 11000 ms to a restart at 104000.
    r.until = qEnvironmentVariable(kRetryUntil).toLongLong(&restarted);
    if (restarted)
        qunsetenv(kRetryUntil);
    else
        r.until = nowMs() + kRetryForMs;
    // Copied after the retry variable is removed and before QT_QPA_PLATFORM is set, so the
    // restarted program gets one deadline and chooses afresh.
    for (char **e = environ; *e; ++e)
        r.environment.emplace_back(*e);

    const QByteArray asked = qgetenv("QT_QPA_PLATFORM");
    const bool askedX = asked == "xcb", askedWayland = asked.startsWith("wayland");
    if (!asked.isEmpty() && !askedX && !askedWayland) return true;
    QByteArray refusal;
    XDisplay x = askedWayland ? XDisplay::Absent : probeXDisplay(&refusal);
    while (x == XDisplay::Refused && nowMs() < r.until) {
        pauseBeforeAskingAgain();
        x = probeXDisplay(&refusal);
    }
    if (x == XDisplay::Open) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        return true;
    }
    // An X server that refused to the end still leaves Wayland to try, unless xcb was asked for by
    // name.
    if (!askedX && waylandCompositorReachable() && waylandPluginInstalled()) {
        if (asked.isEmpty()) qputenv("QT_QPA_PLATFORM", "wayland");
        return true;
    }
    if (x == XDisplay::Refused)
        sayRefused(refusal);
    else
        std::fputs("Stikora needs a graphical session: no X11 or Wayland display found\n", stderr);
    return false;
#endif
}

void beginToolkitStart() {
#ifndef Q_OS_WIN
    Restart &r = restart();
    if (qgetenv("QT_QPA_PLATFORM") != "xcb" || !r.argv) return;
    const int held = memfd_create("stikora-start", MFD_CLOEXEC);
    const int real = held >= 0 ? fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3) : -1;
    // Without both descriptors standard error stays as it is; releaseStderr then returns nothing,
    // and a fatal message is passed on without a restart.
    if (real < 0) {
        if (held >= 0) close(held);
    } else {
        r.heldStderr = held;
        r.realStderr = real;
        dup2(held, STDERR_FILENO);
    }
    r.previous = qInstallMessageHandler(onToolkitMessage);
#endif
}

void endToolkitStart() {
#ifndef Q_OS_WIN
    Restart &r = restart();
    // Still null when beginToolkitStart returned early, as on Wayland: there is nothing to undo.
    if (!r.previous) return;
    qInstallMessageHandler(r.previous);
    r.previous = nullptr;
    const QByteArray held = releaseStderr();
    std::fwrite(held.constData(), 1, size_t(held.size()), stderr);
    r.environment.clear();
    r.environment.shrink_to_fit();
#endif
}

void releaseSessionProbe() {
    closeDisplayProbe();
}
