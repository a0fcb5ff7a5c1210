/*
 * Runs one registered piece of work when the process exits or the X display is lost.
 */
#include "platform/AbruptEnd.h"

#include <cstdlib>
#include <utility>

#ifdef STIKORA_HAVE_XLIB
#include <X11/Xlib.h>
#endif

namespace {
std::function<void()> g_work;

void runOnce() {
    // Emptied before the call, because exiting after a display error reaches runOnce again through
    // atexit; the second pass then finds nothing.
    std::function<void()> work = std::exchange(g_work, nullptr);
    if (work) work();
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
        std::atexit(runOnce);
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
