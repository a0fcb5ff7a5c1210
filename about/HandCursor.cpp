/*
 * Reads one character grid, kHand, in two ways, so an edit to the grid changes cursor and picture
 * together. The cursor takes two one-bit planes from bitsWhere, one for the black pixels and one
 * for every drawn pixel; the picture is painted pixel by pixel with alpha.
 */
#include "about/HandCursor.h"

#include <QBitmap>
#include <QImage>
#include <array>
#include <string>

namespace {
constexpr int kSize = 32;
// 'X' black, '.' white, ' ' transparent. The index finger's tip is the hot spot.
// clang-format off
constexpr std::array<const char *, kSize> kHand = {
    "                                ",
    "                                ",
    "                                ",
    "           XXX                  ",
    "          X...X                 ",
    "          X...X                 ",
    "          X...X                 ",
    "          X...X                 ",
    "          X...X                 ",
    "          X...X                 ",
    "          X...X                 ",
    "          X...XXXX              ",
    "          X...X...XXXX          ",
    "          X...X...X...X         ",
    "          X...X...X...XXX       ",
    "      XXX X...X...X...X..X      ",
    "     X...XX...X...X...X..X      ",
    "      X...................X     ",
    "       X..................X     ",
    "       X..................X     ",
    "        X.................X     ",
    "        X.................X     ",
    "         X...............X      ",
    "          X..............X      ",
    "          X.............X       ",
    "           X............X       ",
    "           X............X       ",
    "           XXXXXXXXXXXXXX       ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
};
// clang-format on

constexpr bool everyRowFull() {
    // A grid with too few rows would end in null pointers, whose length is no constant expression,
    // so that fails to compile too.
    for (const char *row : kHand)
        if (std::char_traits<char>::length(row) != size_t(kSize)) return false;
    return true;
}
// The loops below index each row up to 31 without a check.
static_assert(everyRowFull(), "every row of the hand has 32 pixels");

// One bit per pixel, least significant bit first, rows of four bytes.
QBitmap bitsWhere(bool (*set)(char)) {
    // Starts all zero because the loop only sets bits. The hot spot (12, 4) is '.', so only the
    // mask gets it: byte (4 * 32 + 12) / 8 = 17, bit 12 % 8 = 4.
    std::array<uchar, kSize * kSize / 8> bits{};
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if (set(kHand[y][x])) bits[size_t(y * kSize + x) / 8] |= uchar(1u << (x % 8));
    // The format must match the shift above: Format_Mono would mirror each group of eight pixels.
    return QBitmap::fromData(QSize(kSize, kSize), bits.data(), QImage::Format_MonoLSB);
}
} // namespace

QCursor handCursor() {
    // Bitmap 1 with mask 1 draws black, bitmap 0 with mask 1 white, mask 0 nothing.
    const QBitmap black = bitsWhere([](char c) { return c == 'X'; });
    const QBitmap mask = bitsWhere([](char c) { return c != ' '; });
    return QCursor(black, mask, kHandHotSpotX, kHandHotSpotY);
}

QPixmap handPicture() {
    QImage image(kSize, kSize, QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels and the loop skips blanks, so the fill must come
    // first.
    image.fill(Qt::transparent);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const char c = kHand[y][x];
            if (c != ' ') image.setPixel(x, y, c == 'X' ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
    return QPixmap::fromImage(image);
}
