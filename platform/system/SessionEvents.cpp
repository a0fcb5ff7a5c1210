#include "platform/system/SessionEvents.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#ifndef Q_OS_WIN
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int g_pair[2] = {-1, -1};

void onTerm(int) {
    const char byte = 1;
    // Only async-signal-safe work here; the event loop does the rest.
    [[maybe_unused]] const ssize_t n = ::write(g_pair[0], &byte, 1);
}
} // namespace
#endif

SessionEvents::SessionEvents(QObject *parent) : QObject(parent) {
    connect(qApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager &) { emit sessionSaving(); });
#ifndef Q_OS_WIN
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_pair) != 0) return;
    notifier_ = new QSocketNotifier(g_pair[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SessionEvents::readSignal);
    struct sigaction sa = {};
    sa.sa_handler = onTerm;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    // The terminal a note was started from closing (SIGHUP) ends it as a termination request
    // does, with its recovery copy written; a note started with the signal ignored (nohup)
    // keeps ignoring it.
    struct sigaction hangup = {};
    if (sigaction(SIGHUP, nullptr, &hangup) == 0 && hangup.sa_handler != SIG_IGN)
        sigaction(SIGHUP, &sa, nullptr);
#endif
}

SessionEvents::~SessionEvents() {
#ifndef Q_OS_WIN
    signal(SIGTERM, SIG_DFL);
    struct sigaction hangup = {};
    if (sigaction(SIGHUP, nullptr, &hangup) == 0 && hangup.sa_handler == onTerm)
        signal(SIGHUP, SIG_DFL);
    delete notifier_;
    notifier_ = nullptr;
    for (int &fd : g_pair)
        if (fd >= 0) ::close(fd), fd = -1;
#endif
}

void SessionEvents::readSignal() {
#ifndef Q_OS_WIN
    char buffer[64];
    bool any = false;
    while (::read(g_pair[1], buffer, sizeof buffer) > 0)
        any = true;
    if (any) emit terminationRequested();
#endif
}
