// The ANSI code page: Windows-1252 both ways.
#include "platform/text/AnsiCodec.h"

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>

namespace {
TEST(AnsiCodec, Windows1252BothWays) {
    // Both kinds of mapping appear: € is U+20AC but byte 0x80, while é is 0xE9 in both.
    const std::pair<char16_t, unsigned char> cases[] = {
        {u'A', 0x41}, {u'\0', 0x00}, {u'é', 0xE9}, {u'ÿ', 0xFF},
        {u'€', 0x80}, {u'‘', 0x91},  {u'Ÿ', 0x9F}, {u'\u00A0', 0xA0},
    };
    for (const auto &[ch, byte] : cases) {
        // The explicit length of 1 keeps the zero byte in the comparison.
        EXPECT_EQ(ansiEncode(QString(QChar(ch))), QByteArray(1, char(byte))) << int(ch);
        EXPECT_EQ(ansiDecode(QByteArray(1, char(byte))), QString(QChar(ch))) << int(byte);
    }
    EXPECT_EQ(ansiEncode(u"a→b"), QByteArray("a?b"));
    QByteArray all(256, Qt::Uninitialized);
    for (int i = 0; i < 256; ++i)
        all[i] = char(i);
    // Bytes that Windows-1252 leaves undefined, such as 0x81, must also survive the round trip.
    EXPECT_EQ(ansiEncode(ansiDecode(all)), all);
}
} // namespace
