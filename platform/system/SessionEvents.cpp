#include "platform/system/SessionEvents.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#ifndef Q_OS_WIN
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int g_pair[2] = {-1, -1};
int g_watch[2] = {-1, -1};
// Who ends the process for a request to end: nobody yet, the event loop, or the watcher.
enum End : int { kNoEnd, kLoopEnds, kWatcherEnds };
std::atomic<int> g_end{kNoEnd};
std::mutex g_workLock;
std::function<void()> g_endWhileBusy;
// Written by the destructor only: the watcher stops.
constexpr char kStopWatching = 0;

void onTerm(int) {
    const char byte = 1;
    // Only async-signal-safe work here; the event loop or the watcher does the rest.
    [[maybe_unused]] ssize_t n = ::write(g_pair[0], &byte, 1);
    n = ::write(g_watch[0], &byte, 1);
}
} // namespace
#endif

SessionEvents::SessionEvents(QObject *parent) : QObject(parent) {
    connect(qApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager &) { emit sessionSaving(); });
#ifndef Q_OS_WIN
    g_end = kNoEnd;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_pair) != 0) return;
    notifier_ = new QSocketNotifier(g_pair[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SessionEvents::readSignal);
    // The watcher blocks on its end; the handler's end never blocks.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_watch) == 0) {
        ::fcntl(g_watch[0], F_SETFL, ::fcntl(g_watch[0], F_GETFL) | O_NONBLOCK);
        watcher_ = std::thread([this] { watch(); });
    }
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
    if (watcher_.joinable()) {
        [[maybe_unused]] const ssize_t n = ::write(g_watch[0], &kStopWatching, 1);
        watcher_.join();
    }
    delete notifier_;
    notifier_ = nullptr;
    for (int *pair : {g_pair, g_watch})
        for (int i = 0; i < 2; ++i)
            if (pair[i] >= 0) ::close(pair[i]), pair[i] = -1;
    std::lock_guard<std::mutex> hold(g_workLock);
    g_endWhileBusy = nullptr;
#endif
}

void SessionEvents::setEndWhileBusy(std::function<void()> work) {
#ifndef Q_OS_WIN
    std::lock_guard<std::mutex> hold(g_workLock);
    g_endWhileBusy = std::move(work);
#else
    (void)work;
#endif
}

void SessionEvents::watch() {
#ifndef Q_OS_WIN
    for (;;) {
        char byte = kStopWatching;
        const ssize_t n = ::read(g_watch[1], &byte, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || byte == kStopWatching) return;
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyGraceMs);
        while (g_end.load() == kNoEnd && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::lock_guard<std::mutex> hold(g_workLock);
        // Without work set the event loop is the only one to end the process.
        if (!g_endWhileBusy) continue;
        int none = kNoEnd;
        if (!g_end.compare_exchange_strong(none, kWatcherEnds)) continue;
        g_endWhileBusy();
        std::fflush(nullptr);
        std::_Exit(0);
    }
#endif
}

void SessionEvents::readSignal() {
#ifndef Q_OS_WIN
    char buffer[64];
    bool any = false;
    while (::read(g_pair[1], buffer, sizeof buffer) > 0)
        any = true;
    if (!any) return;
    // A request the watcher has taken ends the process there; a second one while the first is
    // under way here changes nothing.
    int none = kNoEnd;
    if (g_end.compare_exchange_strong(none, kLoopEnds)) emit terminationRequested();
#endif
}
