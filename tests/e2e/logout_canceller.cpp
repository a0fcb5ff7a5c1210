// A program in the X session (a client of SESSION_MANAGER) whose user cancels the logout:
// asked to save at a shutdown that allows interaction, it asks to interact and answers
// Cancel, as a program's "Save changes?" dialog would. Exits 0 once the session manager has
// told every client that the shutdown was cancelled; 1 on anything else (no session
// manager, a shutdown without interaction, the session's end, no shutdown within 30 s).
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {
int g_result = -1; // 0 cancelled, 1 not

void interact(SmcConn conn, SmPointer) {
    SmcInteractDone(conn, True); // the user's Cancel
    SmcSaveYourselfDone(conn, True);
}

void saveYourself(SmcConn conn, SmPointer, int, Bool shutdown, int interactStyle, Bool) {
    if (shutdown && interactStyle != SmInteractStyleNone &&
        SmcInteractRequest(conn, SmDialogNormal, interact, nullptr))
        return;
    SmcSaveYourselfDone(conn, True);
    if (shutdown) {
        std::fprintf(stderr, "logout_canceller: the shutdown allowed no interaction\n");
        g_result = 1;
    }
}

void die(SmcConn, SmPointer) {
    g_result = 1;
}
void saveComplete(SmcConn, SmPointer) {}
void shutdownCancelled(SmcConn, SmPointer) {
    g_result = 0;
}
} // namespace

int main() {
    SmcCallbacks callbacks = {};
    callbacks.save_yourself.callback = saveYourself;
    callbacks.die.callback = die;
    callbacks.save_complete.callback = saveComplete;
    callbacks.shutdown_cancelled.callback = shutdownCancelled;
    char *clientId = nullptr;
    char error[256] = {};
    SmcConn conn = SmcOpenConnection(nullptr, nullptr, SmProtoMajor, SmProtoMinor,
                                     SmcSaveYourselfProcMask | SmcDieProcMask |
                                         SmcSaveCompleteProcMask | SmcShutdownCancelledProcMask,
                                     &callbacks, nullptr, &clientId, sizeof error, error);
    if (!conn) {
        std::fprintf(stderr, "logout_canceller: no session manager: %s\n", error);
        return 1;
    }
    std::printf("%s\n", clientId); // the session manager knows it by this from now on
    std::fflush(stdout);
    IceConn ice = SmcGetIceConnection(conn);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (g_result < 0 && std::chrono::steady_clock::now() < end) {
        pollfd p = {IceConnectionNumber(ice), POLLIN, 0};
        if (poll(&p, 1, 200) > 0 &&
            IceProcessMessages(ice, nullptr, nullptr) == IceProcessMessagesIOError)
            break;
    }
    SmcCloseConnection(conn, 0, nullptr);
    std::free(clientId);
    return g_result == 0 ? 0 : 1;
}
