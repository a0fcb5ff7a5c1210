/*
 * Works out where a window has to move to be seen and moves it there. visiblePosition and
 * insidePosition are pure arithmetic on rectangles, while bringIntoView and keepInsideWorkArea
 * feed them the window's outer frame and the screens, and call moveOuter only when the result
 * differs.
 */
#include "platform/window/OnScreen.h"

#include "platform/window/WindowFrame.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace {
// The squared distance between two rectangles; 0 when they overlap or touch.
qint64 distance2(const QRect &a, const QRect &b) {
    // At most one gap is positive; the qint64 matters for the squares, since 50000 squared already
    // passes a 32-bit int.
    const qint64 dx = std::max({0, b.left() - a.right(), a.left() - b.right()});
    const qint64 dy = std::max({0, b.top() - a.bottom(), a.top() - b.bottom()});
    return dx * dx + dy * dy;
}

int fitInto(int pos, int size, int areaStart, int areaSize) {
    // The start is applied last, so it wins for an oversize window. In an area from 0 to 1920,
    // size 300 at 1900 moves to 1620, and size 2000 goes to 0.
    return std::max(areaStart, std::min(pos, areaStart + areaSize - size));
}
} // namespace

QPoint visiblePosition(const QRect &outer, const QList<QRect> &screens, const QList<QRect> &areas) {
    qsizetype nearest = -1;
    qint64 best = 0;
    for (qsizetype i = 0; i < screens.size(); ++i) {
        if (screens[i].intersects(outer)) return outer.topLeft();
        const qint64 d = distance2(outer, screens[i]);
        if (nearest < 0 || d < best) {
            nearest = i;
            best = d;
        }
    }
    if (nearest < 0) return outer.topLeft();
    const QRect area = nearest < areas.size() ? areas[nearest] : screens[nearest];
    return {fitInto(outer.x(), outer.width(), area.x(), area.width()),
            fitInto(outer.y(), outer.height(), area.y(), area.height())};
}

void bringIntoView(QWidget &window) {
    QList<QRect> screens, areas;
    for (const QScreen *s : QGuiApplication::screens()) {
        screens << s->geometry();
        areas << s->availableGeometry();
    }
    const QRect outer = normalOuterGeometry(window);
    const QPoint to = visiblePosition(outer, screens, areas);
    if (to != outer.topLeft()) moveOuter(window, to);
}

QPoint insidePosition(const QRect &outer, const QRect &area) {
    return {fitInto(outer.x(), outer.width(), area.x(), area.width()),
            fitInto(outer.y(), outer.height(), area.y(), area.height())};
}

void keepInsideWorkArea(QWidget &window) {
    const QRect outer = normalOuterGeometry(window);
    const QScreen *screen = QGuiApplication::screenAt(outer.topLeft());
    // screenAt gives null when the corner lies on no screen.
    if (!screen) screen = window.screen();
    if (!screen) return;
    const QPoint to = insidePosition(outer, screen->availableGeometry());
    if (to != outer.topLeft()) moveOuter(window, to);
}
