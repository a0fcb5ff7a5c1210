// The About box's texts and its hand pointer.
#include "TestSupport.h"

#include "about/AboutText.h"
#include "about/HandCursor.h"
#include "platform/text/Formatting.h"

#include <QBitmap>
#include <QCursor>
#include <QImage>
#include <gtest/gtest.h>

namespace {
TEST(AboutText, MemoryInWholeKilobytesGroupedByThree) {
    const QLocale comma(QLocale::English, QLocale::UnitedStates);
    const QLocale dot(QLocale::German, QLocale::Germany);
    const struct {
        quint64 bytes;
        QLocale locale;
        const char *text;
    } cases[] = {
        {33554432, comma, "32,768 KB"},
        {655360, comma, "640 KB"},
        {0, comma, "0 KB"},
        {511, comma, "0 KB"}, // rounded to the nearest kilobyte
        {1535, comma, "1 KB"},
        {1536, comma, "2 KB"},
        {1048576, comma, "1,024 KB"},
        {25272987648ull, comma, "24,680,652 KB"},
        {33554432, dot, "32.768 KB"},
        // The C locale's own number form has no separators; the pattern groups anyway.
        {33554432, QLocale::c(), "32,768 KB"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(memoryText(c.bytes, c.locale), QString::fromUtf8(c.text));
    }
    EXPECT_EQ(groupedNumber(-1234567, comma), QStringLiteral("-1,234,567"));
}

TEST(AboutText, VersionLineHasTwoDigitMinor) {
    EXPECT_EQ(programLine(1, 73), QStringLiteral("Sticky Notepad, 1.73"));
    EXPECT_EQ(programLine(2, 5), QStringLiteral("Sticky Notepad, 2.05"));
    EXPECT_EQ(programLine(1, 0), QStringLiteral("Sticky Notepad, 1.00"));
    EXPECT_EQ(revisionText(1), QStringLiteral(".1"));
    EXPECT_EQ(revisionText(12), QStringLiteral(".12"));
}

TEST(HandCursor, TwoColour32By32WithHotSpotAtFingerTip) {
    const QCursor hand = handCursor();
    EXPECT_EQ(hand.shape(), Qt::BitmapCursor);
    EXPECT_EQ(hand.hotSpot(), QPoint(kHandHotSpotX, kHandHotSpotY));
    EXPECT_EQ(hand.hotSpot(), QPoint(12, 4));
    const QImage bits = hand.bitmap().toImage().convertToFormat(QImage::Format_Mono);
    const QImage mask = hand.mask().toImage().convertToFormat(QImage::Format_Mono);
    ASSERT_EQ(bits.size(), QSize(32, 32));
    ASSERT_EQ(mask.size(), QSize(32, 32));
    // The hot spot is on the hand (drawn, white inside the outline), the corner is not.
    EXPECT_EQ(mask.pixelIndex(0, 0), 0);
    EXPECT_EQ(QColor(mask.pixel(12, 4)), QColor(Qt::black)); // mask bit set: color1
    EXPECT_EQ(QColor(bits.pixel(12, 4)), QColor(Qt::white)); // white fill
    EXPECT_EQ(QColor(bits.pixel(12, 3)), QColor(Qt::black)); // the tip's outline above it
}

} // namespace
