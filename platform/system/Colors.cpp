/*
 * Turns stored 32-bit colour values into QColor and back, looking flagged values up in the
 * application palette at the time of the call, so a later palette change shows on the next call.
 */
#include "platform/system/Colors.h"

#include <QGuiApplication>
#include <QPalette>

namespace {
QColor systemColour(uint32_t index) {
    const QPalette pal = QGuiApplication::palette();
    switch (index) {
    case 0x05:
        return pal.color(QPalette::Base); // window background
    case 0x08:
        return pal.color(QPalette::Text); // window text
    case 0x0F:
        return pal.color(QPalette::Button); // button face
    case 0x10:
        return pal.color(QPalette::Dark); // button shadow
    case 0x12:
        return pal.color(QPalette::ButtonText); // button text
    case 0x14:
        return pal.color(QPalette::Light); // button highlight
    default:
        return pal.color(QPalette::WindowText);
    }
}
} // namespace

QColor colorFromBgr(uint32_t value) {
    // The flag is tested first because a flagged value holds an index, not channels: 0x80000008
    // gives index 0x08, the palette's Text. Unflagged, 0x0000FFFF gives red 255, green 255, blue
    // 0, which is yellow.
    if (value & kSystemColourFlag) return systemColour(value & 0xFFu);
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

QColor colorOnNote(uint32_t value) {
    return value == kWindowTextColour ? QColor::fromRgb(kNoteTextRgb) : colorFromBgr(value);
}

// A palette reference does not survive the round trip: the result is the plain colour it resolved
// to.
uint32_t bgrFromColor(const QColor &color) {
    const QRgb rgb = color.rgb();
    return uint32_t(qRed(rgb)) | (uint32_t(qGreen(rgb)) << 8) | (uint32_t(qBlue(rgb)) << 16);
}
