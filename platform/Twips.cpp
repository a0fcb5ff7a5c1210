/*
 * Converts between twips and pixels by the primary screen's logical DPI and sets window sizes by
 * their outer frame. Qt sizes the client area, so the frame's margins are subtracted from the
 * wanted size. Before the window is framed those margins read as zero; setOuterGeometryTwips
 * therefore leaves the wanted size in a property of the window, and correctOuterSize uses it up
 * once margins appear.
 */
#include "platform/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <cmath>

namespace {
constexpr const char *kWantedOuter = "stikoraWantedOuterSize";

int twipsPerPixel(double dpi) {
    // 1440 twips make an inch: 96 DPI gives 15, 120 DPI gives 12. The lower bound of 1 keeps the
    // conversions from dividing by zero at a very high DPI.
    return dpi > 0 ? std::max(1, int(std::lround(1440.0 / dpi))) : 15;
}

QSize frameExtra(const QWidget &w) {
    const QRect frame = w.frameGeometry();
    const QRect client = w.geometry();
    return {frame.width() - client.width(), frame.height() - client.height()};
}

// A window never grows past the desktop (or 8192 px, for desktops that grow later): a
// damaged note file can ask for a height of millions of pixels, whose backing store alone
// would take gigabytes.
QSize boundedOuterSize(QSize outer) {
    constexpr int kAlwaysAllowed = 8192;
    QScreen *s = QGuiApplication::primaryScreen();
    const QSize desktop = s ? s->virtualSize() : QSize();
    // On each axis the larger limit counts: a desktop 3840 wide still allows 8192, one 10000 wide
    // allows 10000.
    return {std::min(outer.width(), std::max(kAlwaysAllowed, desktop.width())),
            std::min(outer.height(), std::max(kAlwaysAllowed, desktop.height()))};
}
} // namespace

int twipsPerPixelX() {
    QScreen *s = QGuiApplication::primaryScreen();
    return twipsPerPixel(s ? s->logicalDotsPerInchX() : 96.0);
}

int twipsPerPixelY() {
    QScreen *s = QGuiApplication::primaryScreen();
    return twipsPerPixel(s ? s->logicalDotsPerInchY() : 96.0);
}

float screenWidthTwips() {
    QScreen *s = QGuiApplication::primaryScreen();
    return float(s ? s->geometry().width() : 1024) * float(twipsPerPixelX());
}

float screenHeightTwips() {
    QScreen *s = QGuiApplication::primaryScreen();
    return float(s ? s->geometry().height() : 768) * float(twipsPerPixelY());
}

int twipsToPixelsX(float twips) {
    // Rounds to the nearest pixel: at 15 twips per pixel, 100 twips give 7.
    return int(std::lround(twips / float(twipsPerPixelX())));
}
int twipsToPixelsY(float twips) {
    return int(std::lround(twips / float(twipsPerPixelY())));
}

TwipsRect outerGeometryTwips(const QWidget &window) {
    const QRect f = window.frameGeometry();
    const float tx = float(twipsPerPixelX()), ty = float(twipsPerPixelY());
    return {f.x() * tx, f.y() * ty, f.width() * tx, f.height() * ty};
}

void setOuterGeometryTwips(QWidget &window, const TwipsRect &r) {
    const QSize outer = boundedOuterSize({twipsToPixelsX(r.width), twipsToPixelsY(r.height)});
    const QSize extra = frameExtra(window);
    window.move(twipsToPixelsX(r.left), twipsToPixelsY(r.top));
    // For 300 wanted pixels and margins of 10 in all, the client gets 290; a wanted size below the
    // margins still leaves 1.
    window.resize(std::max(1, outer.width() - extra.width()),
                  std::max(1, outer.height() - extra.height()));
    window.setProperty(kWantedOuter, outer);
}

void moveOuterTwips(QWidget &window, float left, float top) {
    window.move(twipsToPixelsX(left), twipsToPixelsY(top));
}

void setOuterHeightTwips(QWidget &window, float height) {
    TwipsRect r = outerGeometryTwips(window);
    r.height = height;
    setOuterGeometryTwips(window, r);
}

void setOuterWidthTwips(QWidget &window, float width) {
    TwipsRect r = outerGeometryTwips(window);
    r.width = width;
    setOuterGeometryTwips(window, r);
}

void correctOuterSize(QWidget &window) {
    const QVariant wanted = window.property(kWantedOuter);
    if (!wanted.isValid()) return;
    const QSize extra = frameExtra(window);
    if (extra.width() == 0 && extra.height() == 0) return; // not framed (yet)
    const QSize outer = wanted.toSize();
    // Used up before the resize, so the correction happens once and later sizes are left alone.
    window.setProperty(kWantedOuter, QVariant());
    window.resize(std::max(1, outer.width() - extra.width()),
                  std::max(1, outer.height() - extra.height()));
}

float clientWidthTwips(const QWidget &w) {
    return float(w.width() * twipsPerPixelX());
}
float clientHeightTwips(const QWidget &w) {
    return float(w.height() * twipsPerPixelY());
}
