// The Properties dialog's pure computations: the size presets and the alarm fields.
#include "QtPrinters.h"

#include "properties/AlarmFields.h"
#include "properties/SizePresets.h"

#include <gtest/gtest.h>

namespace {
// Presets 1 to 4 take 1/3, 2/5, 1/2 and 2/3 of the screen in each direction. For 768 pixels that
// is 11520 twips and heights of 3840, 4608, 5760 and 7680.
TEST(SizePresetTest, WorkedValuesAtFifteenTwipsPerPixel) {
    struct Case {
        int widthPx, heightPx;
        int32_t values[4][2]; // Tiny, Small, Medium, Large: height, width
    };
    const Case cases[] = {
        {1024, 768, {{3840, 5120}, {4608, 6144}, {5760, 7680}, {7680, 10240}}},
        {1920, 1080, {{5400, 9600}, {6480, 11520}, {8100, 14400}, {10800, 19200}}},
        // Medium halves round to the even neighbour: 5767.5 gives 5768, 5782.5 gives 5782.
        {1025, 769, {{3845, 5125}, {4614, 6150}, {5768, 7688}, {7690, 10250}}},
        {1027, 771, {{3855, 5135}, {4626, 6162}, {5782, 7702}, {7710, 10270}}},
    };
    for (const Case &c : cases) {
        for (int index = 1; index <= 4; ++index) {
            SCOPED_TRACE(testing::Message()
                         << c.widthPx << "x" << c.heightPx << " preset " << index);
            // The height comes before the width, in the arguments as in the expected pairs, while
            // the cases name the width first.
            const SizePreset p = sizePreset(index, float(c.heightPx * 15), float(c.widthPx * 15));
            EXPECT_TRUE(p.hasSize);
            EXPECT_FALSE(p.minimised || p.maximised);
            EXPECT_EQ(p.height, c.values[index - 1][0]);
            EXPECT_EQ(p.width, c.values[index - 1][1]);
        }
    }
    // Presets 0 and 5 set a window state and carry no size, so hasSize has to be checked before
    // width and height are used.
    const SizePreset minimised = sizePreset(0, 11520, 15360);
    EXPECT_TRUE(minimised.minimised && !minimised.maximised && !minimised.hasSize);
    const SizePreset maximised = sizePreset(5, 11520, 15360);
    EXPECT_TRUE(maximised.maximised && !maximised.minimised && !maximised.hasSize);
}

TEST(SizePresetTest, LargeScreensStayExactBeyondSixteenBits) {
    // 3277 px: Large would be 32770 twips, past a 16-bit field.
    EXPECT_EQ(sizePreset(4, 3277 * 15, 3277 * 15).width, 32770);
    // 7680 * 15 = 115200 twips, and a third of that is 38400; the line below takes two thirds,
    // 76800.
    EXPECT_EQ(sizePreset(1, 7680 * 15, 7680 * 15).height, 38400);
    EXPECT_EQ(sizePreset(4, 4320 * 15, 7680 * 15).width, 76800);
}

// Each field needs one or two decimal digits of any script, and the result is padded to two ASCII
// digits. Signs, spaces and the superscript two are refused, as are hours above 23 and minutes
// above 59.
TEST(AlarmFieldsTest, OneOrTwoDigitsOfAnHourOrMinute) {
    struct Case {
        QString hour, minute;
        std::optional<QString> time;
    };
    const Case cases[] = {
        {"9", "5", "09:05"},        {"09", "05", "09:05"},      {"0", "0", "00:00"},
        {"23", "59", "23:59"},      {"24", "00", std::nullopt}, {"12", "60", std::nullopt},
        {"", "30", std::nullopt},   {"12", "", std::nullopt},   {"2x", "30", std::nullopt},
        {" 9", "30", std::nullopt}, {"-1", "30", std::nullopt}, {"٩", "٠٥", "09:05"},
        {"²", "30", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.hour + u':' + c.minute).toStdString());
        EXPECT_EQ(alarmTimeOf(c.hour, c.minute), c.time);
    }
}
} // namespace
