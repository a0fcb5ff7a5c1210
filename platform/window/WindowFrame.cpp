#include "platform/window/WindowFrame.h"

#include "platform/window/WindowManager.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <optional>
#include <unordered_map>

namespace {
bool isNormal(const QWidget &w) {
    return !(w.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

// Native Wayland tells a client neither where its window is nor lets it choose: Qt reports
// a position of its own making there, which must not be taken for the window's.
bool positionsUnknown() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool isFramed(const QWidget &w) {
    return w.isVisible() && w.frameGeometry() != w.geometry();
}

// A frame as large as the screen's work area is the maximised one, whatever the state says:
// some managers report the maximised size before the maximised state, and a window whose
// restore was asked for keeps the maximised frame until the manager restored it.
bool fillsScreen(const QWidget &w, const QRect &frame) {
    const QScreen *s = w.screen();
    if (!s) return false;
    const QSize area = s->availableGeometry().size();
    return frame.width() >= area.width() && frame.height() >= area.height();
}

QMargins marginsOf(const QWidget &w) {
    const QRect f = w.frameGeometry(), c = w.geometry();
    return {c.left() - f.left(), c.top() - f.top(), f.right() - c.right(), f.bottom() - c.bottom()};
}

class FrameRecord : public QObject {
  public:
    explicit FrameRecord(QWidget &window) : QObject(&window), window_(window) {
        window.installEventFilter(this);
    }

    std::optional<QMargins> margins;
    std::optional<QRect> normalOuter;
    // The last place the program gave the window, kept for a platform that reports none.
    std::optional<QPoint> placed;
    bool askedManager = false;
    // An outer size set before the margins were known, and the client size set for it.
    struct Pending {
        QSize outer, client;
    };
    std::optional<Pending> pending;
    // A normal geometry set while the manager still shows the window maximised: applied once
    // it restored the window (the toolkit would place it by the margins of the maximised
    // frame), or after a while without that.
    std::optional<QRect> deferred;

    void applyDeferred() {
        if (!deferred) return;
        const QRect outer = *deferred;
        deferred.reset();
        setNormalOuterGeometry(window_, outer);
    }

    // The margins, asking the manager once for a window not shown yet.
    std::optional<QMargins> knownMargins() {
        if (!margins && !askedManager && !window_.isVisible() && window_.isWindow()) {
            askedManager = true;
            margins = requestFrameExtents(window_);
        }
        return margins;
    }

    QRect currentOuter() {
        if (isFramed(window_)) return window_.frameGeometry();
        const QMargins m = knownMargins().value_or(QMargins());
        return {window_.pos(), window_.size().grownBy(m)};
    }

  protected:
    bool eventFilter(QObject *watched, QEvent *e) override {
        if (watched == &window_) switch (e->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::WindowStateChange:
                // What the manager reports, and the show, where a frame the platform knows at
                // once (offscreen) is there already.
                observe(e->spontaneous() || e->type() == QEvent::Show);
                break;
            default:
                break;
            }
        return false;
    }

  private:
    // Learns the frame of the normal state from what the window now has. The margins are
    // learnt only from what the window manager reports: right after the program's own change
    // the toolkit still has the margins of the state before.
    void observe(bool fromManager) {
        if (!isNormal(window_)) return;
        const QRect frame = currentOuter();
        if (fillsScreen(window_, frame)) return;
        if (fromManager && deferred) {
            applyDeferred();
            return;
        }
        if (fromManager && isFramed(window_)) {
            margins = marginsOf(window_);
            if (pending) {
                const Pending p = *pending;
                pending.reset();
                // Corrected only while the client still has the size the program gave it.
                if (window_.size() == p.client) {
                    window_.resize(p.outer.shrunkBy(*margins).expandedTo({1, 1}));
                    normalOuter = QRect(frame.topLeft(), p.outer);
                    return;
                }
            }
        }
        normalOuter = frame;
    }

    QWidget &window_;
};

std::unordered_map<const QWidget *, FrameRecord *> &records() {
    static std::unordered_map<const QWidget *, FrameRecord *> map;
    return map;
}

// The record is the window's own bookkeeping, made on first use also by a reader.
FrameRecord &recordOf(const QWidget &constWindow) {
    QWidget &window = const_cast<QWidget &>(constWindow);
    auto &map = records();
    if (auto it = map.find(&window); it != map.end()) return *it->second;
    auto *r = new FrameRecord(window);
    map[&window] = r;
    QObject::connect(r, &QObject::destroyed, [w = &window] { records().erase(w); });
    return *r;
}
} // namespace

namespace {
// Where positions are unknown, the place the program gave the window stands for its own.
QRect withPlacedPosition(const FrameRecord &r, QRect outer) {
    if (r.placed && positionsUnknown()) outer.moveTopLeft(*r.placed);
    return outer;
}
} // namespace

QRect outerGeometry(const QWidget &window) {
    FrameRecord &r = recordOf(window);
    return withPlacedPosition(r, r.currentOuter());
}

QRect normalOuterGeometry(const QWidget &window) {
    FrameRecord &r = recordOf(window);
    return withPlacedPosition(r, r.normalOuter.value_or(r.currentOuter()));
}

void setNormalOuterGeometry(QWidget &window, const QRect &outer) {
    FrameRecord &r = recordOf(window);
    r.placed = outer.topLeft();
    r.deferred.reset();
    if (isNormal(window) && isFramed(window) && fillsScreen(window, window.frameGeometry())) {
        r.deferred = outer;
        r.normalOuter = outer;
        QTimer::singleShot(1000, &r, [&r] { r.applyDeferred(); });
        return;
    }
    std::optional<QMargins> m = r.knownMargins();
    const QSize client = outer.size().shrunkBy(m.value_or(QMargins())).expandedTo({1, 1});
    r.pending.reset();
    window.move(outer.topLeft());
    window.resize(client);
    // Set after the move and resize, whose events report the frame as it stood before.
    r.normalOuter = outer;
    if (!m) r.pending = FrameRecord::Pending{outer.size(), client};
}

void moveOuter(QWidget &window, const QPoint &topLeft) {
    FrameRecord &r = recordOf(window);
    const QRect normal = normalOuterGeometry(window);
    window.move(topLeft);
    r.placed = topLeft;
    r.normalOuter = QRect(topLeft, normal.size());
}

QMargins normalFrameMargins(const QWidget &window) {
    return recordOf(window).knownMargins().value_or(QMargins());
}
