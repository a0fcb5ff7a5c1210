// The code page in plain C++: Windows-1252 where the system has no code page of its own, and
// on Windows the system's own, which these cases expect to be Windows-1252 as well (the
// cross-compiled run under Wine has an English locale).
#include "platform/text/CodePage.h"

#include <gtest/gtest.h>
#include <string>

namespace {
TEST(CodePage, EveryByteRoundTripsAndTheHighRowIsWindows1252) {
    std::string all(256, '\0');
    for (int i = 0; i < 256; ++i)
        all[size_t(i)] = char(i);
    const std::u16string text = fromAnsi(all);
    ASSERT_EQ(text.size(), 256u);
    EXPECT_EQ(toAnsi(text), all);
    EXPECT_EQ(toAnsiExact(text), all);
    const std::pair<char16_t, unsigned char> cases[] = {
        {u'A', 0x41}, {u'\0', 0x00}, {u'é', 0xE9}, {u'ÿ', 0xFF},
        {u'€', 0x80}, {u'‘', 0x91},  {u'Ÿ', 0x9F}, {u'\u00A0', 0xA0},
    };
    for (const auto &[ch, byte] : cases) {
        EXPECT_EQ(text[byte], ch) << int(byte);
        EXPECT_EQ(toAnsi(std::u16string(1, ch)), std::string(1, char(byte))) << int(ch);
    }
}

TEST(CodePage, CharactersOutsideTheCodePage) {
    EXPECT_EQ(toAnsi(u"a→b"), "a?b");
    EXPECT_EQ(toAnsiExact(u"a→b"), std::nullopt);
    EXPECT_EQ(toAnsiExact(u""), std::string());
    EXPECT_EQ(fromAnsi(""), std::u16string());
}
} // namespace
