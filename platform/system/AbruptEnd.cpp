#include "platform/system/AbruptEnd.h"

#include <QString>
#include <QtGlobal>
#include <utility>

#ifdef STIKORA_HAVE_XLIB
#include <X11/Xlib.h>
#endif

namespace {
std::function<void()> g_work;

void runOnce() {
    std::function<void()> work = std::exchange(g_work, nullptr);
    if (work) work();
}

QtMessageHandler g_previous = nullptr;

// The toolkit tells of a broken display connection just before it ends the process; by
// then nothing of the toolkit may have gone yet, as it would at exit.
void onMessage(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    if (message.startsWith(QLatin1String("The X11 connection broke"))) runOnce();
    if (g_previous) g_previous(type, context, message);
}

#ifdef STIKORA_HAVE_XLIB
int onDisplayIoError(Display *) {
    runOnce();
    return 0; // Xlib ends the process after the handler returns
}
#endif
} // namespace

void onAbruptEnd(std::function<void()> work) {
    static const bool installed = [] {
        g_previous = qInstallMessageHandler(onMessage);
#ifdef STIKORA_HAVE_XLIB
        XSetIOErrorHandler(onDisplayIoError);
#endif
        return true;
    }();
    (void)installed;
    g_work = std::move(work);
}

void cancelAbruptEnd() {
    g_work = nullptr;
}
