#include "platform/window/WindowManager.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <array>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <thread>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {
// Several atoms in one round trip to the server.
template <size_t N>
std::array<xcb_atom_t, N> atoms(xcb_connection_t *c, const char *const (&names)[N]) {
    std::array<xcb_intern_atom_cookie_t, N> asked;
    for (size_t i = 0; i < N; ++i)
        asked[i] = xcb_intern_atom(c, false, uint16_t(strlen(names[i])), names[i]);
    std::array<xcb_atom_t, N> out;
    for (size_t i = 0; i < N; ++i) {
        xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(c, asked[i], nullptr);
        out[i] = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(r);
    }
    return out;
}

// The 32-bit items of a property, at most `count`.
std::vector<uint32_t> property32(xcb_connection_t *c, xcb_window_t w, xcb_atom_t name,
                                 xcb_atom_t type, uint32_t count) {
    std::vector<uint32_t> out;
    xcb_get_property_reply_t *r =
        xcb_get_property_reply(c, xcb_get_property(c, false, w, name, type, 0, count), nullptr);
    if (r && r->format == 32) {
        const auto *v = static_cast<const uint32_t *>(xcb_get_property_value(r));
        out.assign(v, v + xcb_get_property_value_length(r) / 4);
    }
    free(r);
    return out;
}

xcb_connection_t *connection() {
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}
} // namespace

std::optional<QMargins> requestFrameExtents(QWidget &window) {
    xcb_connection_t *c = connection();
    if (!c) return std::nullopt;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const auto [request, extents, supportedName] =
        atoms(c, {"_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS", "_NET_SUPPORTED"});
    const std::vector<uint32_t> supported = property32(c, root, supportedName, XCB_ATOM_ATOM, 4096);
    if (request == XCB_ATOM_NONE ||
        std::find(supported.begin(), supported.end(), request) == supported.end())
        return std::nullopt;

    // Asked for a stand-in of the same kind: a native window made for the window itself
    // before its show would make the toolkit take its position for the client's, not the
    // frame's.
    QWindow standIn;
    standIn.setFlags(window.windowFlags());
    standIn.setScreen(window.screen());
    const auto w = xcb_window_t(standIn.winId());
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = w;
    ev.type = request;
    xcb_send_event(c, false, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&ev));
    xcb_flush(c);
    // The manager answers by setting the property, usually within a few milliseconds; asked
    // again every half millisecond, so the note waits little beyond the answer.
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + milliseconds(300);
    do {
        const std::vector<uint32_t> v = property32(c, w, extents, XCB_ATOM_CARDINAL, 4);
        if (v.size() == 4) { // left, right, top, bottom, in the screen's own pixels
            // A scaled screen (a HiDPI desktop) has the window's sizes in logical pixels.
            const qreal ratio = standIn.devicePixelRatio();
            const auto logical = [ratio](uint32_t px) { return qRound(px / ratio); };
            return QMargins(logical(v[0]), logical(v[2]), logical(v[1]), logical(v[3]));
        }
        std::this_thread::sleep_for(microseconds(500));
    } while (steady_clock::now() < deadline);
    return std::nullopt;
}

void setStartupId(QWidget &window, const QByteArray &id) {
    xcb_connection_t *c = connection();
    if (!c || id.isEmpty()) return;
    const auto w = xcb_window_t(window.winId());
    const auto [startupIdName, utf8, userTime] =
        atoms(c, {"_NET_STARTUP_ID", "UTF8_STRING", "_NET_WM_USER_TIME"});
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, startupIdName, utf8, 8, uint32_t(id.size()),
                        id.constData());
    if (const qsizetype at = id.lastIndexOf("_TIME"); at >= 0) {
        bool ok = false;
        const uint32_t time = id.mid(at + 5).toUInt(&ok);
        if (ok && time != 0)
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, userTime, XCB_ATOM_CARDINAL, 32, 1,
                                &time);
    }
    xcb_flush(c);
}

namespace {
// Unmapped with no WM_STATE: withdrawn, though the program never hid it.
bool withdrawnBehindOurBack(xcb_connection_t *c, xcb_window_t w) {
    xcb_get_window_attributes_reply_t *a =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
    const bool unmapped = a && a->map_state == XCB_MAP_STATE_UNMAPPED;
    free(a);
    if (!unmapped) return false;
    const auto [wmState] = atoms(c, {"WM_STATE"});
    xcb_get_property_reply_t *r =
        xcb_get_property_reply(c, xcb_get_property(c, false, w, wmState, wmState, 0, 2), nullptr);
    const bool withdrawn = !r || r->type == XCB_ATOM_NONE || xcb_get_property_value_length(r) < 4 ||
                           *static_cast<const uint32_t *>(xcb_get_property_value(r)) == 0;
    free(r);
    return withdrawn;
}
} // namespace

void keepMappedWhileManagerStarts(QWidget &window) {
    QPointer<QWidget> shown(&window);
    for (int ms : {1000, 3000, 6000}) {
        QTimer::singleShot(ms, &window, [shown] {
            xcb_connection_t *c = connection();
            if (!c || !shown || !shown->isVisible() || shown->isMinimized()) return;
            const auto w = xcb_window_t(shown->winId());
            if (!withdrawnBehindOurBack(c, w)) return;
            xcb_map_window(c, w);
            xcb_flush(c);
        });
    }
}

namespace {
xcb_connection_t *g_probe = nullptr;
}

XDisplay probeXDisplay(QByteArray *refusal) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) return XDisplay::Absent;
    closeDisplayProbe();
    // The library writes the reason of a server's refusal straight to standard error: it is
    // taken from a pipe in its place, to tell a refusal from a display that is not there.
    int pipeEnds[2];
    const int saved = dup(STDERR_FILENO);
    const bool capture = saved >= 0 && pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) == 0;
    if (capture) dup2(pipeEnds[1], STDERR_FILENO);
    g_probe = xcb_connect(nullptr, nullptr);
    QByteArray said;
    if (capture) {
        dup2(saved, STDERR_FILENO);
        close(pipeEnds[1]);
        char buf[512];
        for (ssize_t n; (n = read(pipeEnds[0], buf, sizeof buf)) > 0;)
            said.append(buf, n);
        close(pipeEnds[0]);
    }
    if (saved >= 0) close(saved);
    if (!xcb_connection_has_error(g_probe)) return XDisplay::Open;
    closeDisplayProbe();
    said = said.trimmed();
    if (said.isEmpty()) return XDisplay::Absent;
    if (refusal) *refusal = said;
    return XDisplay::Refused;
}

void closeDisplayProbe() {
    if (g_probe) xcb_disconnect(g_probe);
    g_probe = nullptr;
}
