/*
 * Converts window and screen geometry between twips and the pixels that the frame functions work
 * in. Readers fetch a pixel rectangle and multiply it by the twips per pixel; setters divide,
 * round to whole pixels and pass the result on. The factor is read anew from the primary screen's
 * logical DPI at each call, separately for each axis, so a changed DPI counts from the next call.
 */
#include "platform/window/Twips.h"

#include "platform/window/WindowFrame.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace {
// The factor is a whole number of at least 1, because callers divide by it: 96 DPI gives 15, 144
// gives 10, and 110 gives 13 (from 13.09). A DPI of zero or less counts as 96.
int twipsPerPixel(double dpi) {
    return dpi > 0 ? std::max(1, int(std::lround(1440.0 / dpi))) : 15;
}

// A window never grows past the virtual desktop: a note file can ask for a size of
// millions of pixels, whose backing store alone would take gigabytes.
QSize boundedOuterSize(QSize outer) {
    QScreen *s = QGuiApplication::primaryScreen();
    const QSize desktop = s ? s->virtualSize() : QSize(1024, 768);
    return {std::min(outer.width(), std::max(1, desktop.width())),
            std::min(outer.height(), std::max(1, desktop.height()))};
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

// Rounds to the nearest pixel, halves away from zero: at 15 twips per pixel, 100 becomes 7 and
// -100 becomes -7.
int twipsToPixelsX(float twips) {
    return int(std::lround(twips / float(twipsPerPixelX())));
}
int twipsToPixelsY(float twips) {
    return int(std::lround(twips / float(twipsPerPixelY())));
}

namespace {
TwipsRect toTwips(const QRect &r) {
    const float tx = float(twipsPerPixelX()), ty = float(twipsPerPixelY());
    return {r.x() * tx, r.y() * ty, r.width() * tx, r.height() * ty};
}
} // namespace

TwipsRect outerGeometryTwips(const QWidget &window) {
    return toTwips(outerGeometry(window));
}

TwipsRect normalOuterGeometryTwips(const QWidget &window) {
    return toTwips(normalOuterGeometry(window));
}

void setOuterGeometryTwips(QWidget &window, const TwipsRect &r) {
    // Only the size is bounded; the position is passed on as asked, even off the screen.
    const QSize outer = boundedOuterSize({twipsToPixelsX(r.width), twipsToPixelsY(r.height)});
    setNormalOuterGeometry(window,
                           QRect(QPoint(twipsToPixelsX(r.left), twipsToPixelsY(r.top)), outer));
}

void moveOuterTwips(QWidget &window, float left, float top) {
    moveOuter(window, QPoint(twipsToPixelsX(left), twipsToPixelsY(top)));
}

void setOuterHeightTwips(QWidget &window, float height) {
    // Starts from the normal state's frame, so that the size of a maximised window is not written
    // back as its normal one.
    TwipsRect r = normalOuterGeometryTwips(window);
    r.height = height;
    setOuterGeometryTwips(window, r);
}

void setOuterWidthTwips(QWidget &window, float width) {
    TwipsRect r = normalOuterGeometryTwips(window);
    r.width = width;
    setOuterGeometryTwips(window, r);
}

float clientWidthTwips(const QWidget &w) {
    return float(w.width() * twipsPerPixelX());
}
float clientHeightTwips(const QWidget &w) {
    return float(w.height() * twipsPerPixelY());
}
