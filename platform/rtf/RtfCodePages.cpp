/*
 * Turns bytes of RTF text into Unicode according to a code page or a symbol font. A charset number
 * becomes a code page in rtfCharsetCodePage(), indexOf() finds that page's row in kKnown, and
 * page() builds the RtfCodePage for the row on first use and keeps it. A page holds one character
 * per byte value and marks the lead bytes of double-byte pages, whose pairs go through
 * decodePair(). Wingdings and Webdings signs beyond 16 bits don't fit a page and come from
 * wingdingsToUnicode() and webdingsToUnicode() instead.
 */
#include "platform/rtf/RtfCodePages.h"

#include "platform/text/AnsiCodec.h"

#include <algorithm>
#include <iterator>

namespace {
// Windows charsets (\fcharsetN) and their code pages. Charset 0 is the Western one on every
// system; charset 1 (the system's default) and unknown ones defer to the document.
constexpr struct {
    int charset;
    // A code page added here needs a row in kKnown too, or indexOf() answers -1 for it.
    int codePage;
} kCharsets[] = {
    {0, 1252},   {2, kRtfSymbolCodePage},
    {77, 10000}, {85, 10006},
    {88, 10029}, {89, 10007},
    {128, 932},  {129, 949},
    {134, 936},  {136, 950},
    {161, 1253}, {162, 1254},
    {163, 1258}, {177, 1255},
    {178, 1256}, {186, 1257},
    {204, 1251}, {222, 874},
    {238, 1250}, {254, 437},
    {255, 850},
};

// The code pages the reader decodes, by their names for the toolkit's converters. The
// first four are ours: Windows-1252, the Symbol font and the Wingdings and Webdings fonts.
constexpr struct {
    // The row number doubles as the index that indexOf() returns and page() takes, so both tables
    // of rows and slots have the same length and order.
    int codePage;
    // Null for pages filled from the tables here or from cp1252ToUnicode(); the constructor then
    // makes no decoder.
    const char *name;
} kKnown[] = {
    {kRtfAnsiCodePage, nullptr},
    {kRtfSymbolCodePage, nullptr},
    {kRtfWingdingsCodePage, nullptr},
    {kRtfWebdingsCodePage, nullptr},
    {874, "windows-874"},
    {932, "windows-31j"},
    {936, "windows-936"},
    {949, "windows-949"},
    {950, "windows-950"},
    {1250, "windows-1250"},
    {1251, "windows-1251"},
    {1253, "windows-1253"},
    {1254, "windows-1254"},
    {1255, "windows-1255"},
    {1256, "windows-1256"},
    {1257, "windows-1257"},
    {1258, "windows-1258"},
    {437, "IBM437"},
    {737, "ibm-737"},
    {775, "ibm-775"},
    {850, "ibm-850"},
    {852, "ibm-852"},
    {855, "ibm-855"},
    {857, "ibm-857"},
    {860, "ibm-860"},
    {861, "ibm-861"},
    {862, "ibm-862"},
    {863, "ibm-863"},
    {864, "ibm-864"},
    {865, "ibm-865"},
    {866, "ibm-866"},
    {869, "ibm-869"},
    {10000, "macintosh"},
    {10006, "x-mac-greek"},
    {10007, "x-mac-cyrillic"},
    {10029, "x-mac-centraleurroman"},
    {20866, "KOI8-R"},
    {21866, "KOI8-U"},
};

// The Symbol font's characters from 0x20 on, as word processors show them.
constexpr char16_t kSymbol[224] = {
    // 0x20
    0x0020,
    0x0021,
    0x2200,
    0x0023,
    0x2203,
    0x0025,
    0x0026,
    0x220B,
    0x0028,
    0x0029,
    0x2217,
    0x002B,
    0x002C,
    0x2212,
    0x002E,
    0x002F,
    // 0x30
    0x0030,
    0x0031,
    0x0032,
    0x0033,
    0x0034,
    0x0035,
    0x0036,
    0x0037,
    0x0038,
    0x0039,
    0x003A,
    0x003B,
    0x003C,
    0x003D,
    0x003E,
    0x003F,
    // 0x40
    0x2245,
    0x0391,
    0x0392,
    0x03A7,
    0x0394,
    0x0395,
    0x03A6,
    0x0393,
    0x0397,
    0x0399,
    0x03D1,
    0x039A,
    0x039B,
    0x039C,
    0x039D,
    0x039F,
    // 0x50
    0x03A0,
    0x0398,
    0x03A1,
    0x03A3,
    0x03A4,
    0x03A5,
    0x03C2,
    0x03A9,
    0x039E,
    0x03A8,
    0x0396,
    0x005B,
    0x2234,
    0x005D,
    0x22A5,
    0x005F,
    // 0x60
    0x203E,
    0x03B1,
    0x03B2,
    0x03C7,
    0x03B4,
    0x03B5,
    0x03C6,
    0x03B3,
    0x03B7,
    0x03B9,
    0x03D5,
    0x03BA,
    0x03BB,
    0x03BC,
    0x03BD,
    0x03BF,
    // 0x70
    0x03C0,
    0x03B8,
    0x03C1,
    0x03C3,
    0x03C4,
    0x03C5,
    0x03D6,
    0x03C9,
    0x03BE,
    0x03C8,
    0x03B6,
    0x007B,
    0x007C,
    0x007D,
    0x223C,
    0x007F,
    // 0x80..0x9F: no characters in the font
    0xF080,
    0xF081,
    0xF082,
    0xF083,
    0xF084,
    0xF085,
    0xF086,
    0xF087,
    0xF088,
    0xF089,
    0xF08A,
    0xF08B,
    0xF08C,
    0xF08D,
    0xF08E,
    0xF08F,
    0xF090,
    0xF091,
    0xF092,
    0xF093,
    0xF094,
    0xF095,
    0xF096,
    0xF097,
    0xF098,
    0xF099,
    0xF09A,
    0xF09B,
    0xF09C,
    0xF09D,
    0xF09E,
    0xF09F,
    // 0xA0
    0x20AC,
    0x03D2,
    0x2032,
    0x2264,
    0x2044,
    0x221E,
    0x0192,
    0x2663,
    0x2666,
    0x2665,
    0x2660,
    0x2194,
    0x2190,
    0x2191,
    0x2192,
    0x2193,
    // 0xB0
    0x00B0,
    0x00B1,
    0x2033,
    0x2265,
    0x00D7,
    0x221D,
    0x2202,
    0x2022,
    0x00F7,
    0x2260,
    0x2261,
    0x2248,
    0x2026,
    0x23D0,
    0x23AF,
    0x21B5,
    // 0xC0
    0x2135,
    0x2111,
    0x211C,
    0x2118,
    0x2297,
    0x2295,
    0x2205,
    0x2229,
    0x222A,
    0x2283,
    0x2287,
    0x2284,
    0x2282,
    0x2286,
    0x2208,
    0x2209,
    // 0xD0
    0x2220,
    0x2207,
    0x00AE,
    0x00A9,
    0x2122,
    0x220F,
    0x221A,
    0x22C5,
    0x00AC,
    0x2227,
    0x2228,
    0x21D4,
    0x21D0,
    0x21D1,
    0x21D2,
    0x21D3,
    // 0xE0
    0x25CA,
    0x2329,
    0x00AE,
    0x00A9,
    0x2122,
    0x2211,
    0x239B,
    0x239C,
    0x239D,
    0x23A1,
    0x23A2,
    0x23A3,
    0x23A7,
    0x23A8,
    0x23A9,
    0x23AA,
    // 0xF0
    0xF0F0,
    0x232A,
    0x222B,
    0x2320,
    0x23AE,
    0x2321,
    0x239E,
    0x239F,
    0x23A0,
    0x23A4,
    0x23A5,
    0x23A6,
    0x23AB,
    0x23AC,
    0x23AD,
    0xF0FF,
};

// Marks an unused entry of pairs_. A pair that really gave U+FFFF would look unused and simply be
// converted again.
constexpr char16_t kNotDecoded = 0xFFFF;

// A converter's mark for a byte it has no character for.
char16_t unmapped(char16_t c, unsigned char byte) {
    // 0x1A is the substitute control character, so it counts as a real result only when the input
    // byte was 0x1A itself; from any other byte it becomes U+FFFD.
    return (c == 0x1A && byte != 0x1A) ? char16_t(0xFFFD) : c;
}
} // namespace

// The Wingdings font's characters from 0x20 on; 0: a sign without a character.
constexpr char32_t kWingdings[224] = {
    0x20,    0x270F,  0x2702,  0x2701,  0x1F453, 0x1F514, 0x1F4D6, 0x1F56F, 0x260E,  0x2706,
    0x2709,  0x1F583, 0x1F4EA, 0x1F4EB, 0x1F4EC, 0x1F4ED, 0x1F4C1, 0x1F4C2, 0x1F4C4, 0x1F5CF,
    0x1F5D0, 0x1F5C4, 0x231B,  0x2328,  0x1F5B1, 0x1F5B2, 0x1F4BB, 0x1F5B4, 0x1F4BE, 0x1F5AC,
    0x2707,  0x270D,  0x1F58E, 0x270C,  0x1F44C, 0x1F44D, 0x1F44E, 0x261C,  0x261E,  0x261D,
    0x261F,  0x270B,  0x263A,  0x1F610, 0x2639,  0x1F4A3, 0x2620,  0x2690,  0x1F6A9, 0x2708,
    0x263C,  0x1F4A7, 0x2744,  0x1F546, 0x271E,  0x1F548, 0x2720,  0x2721,  0x262A,  0x262F,
    0x950,   0x2638,  0x2648,  0x2649,  0x264A,  0x264B,  0x264C,  0x264D,  0x264E,  0x264F,
    0x2650,  0x2651,  0x2652,  0x2653,  0x1F670, 0x1F675, 0x25CF,  0x274D,  0x25A0,  0x25A1,
    0x2B1C,  0x2751,  0x2752,  0x2B27,  0x29EB,  0x25C6,  0x2756,  0x2B25,  0x2327,  0x2353,
    0x2318,  0x2740,  0x273F,  0x275D,  0x275E,  0x25AF,  0x24EA,  0x2460,  0x2461,  0x2462,
    0x2463,  0x2464,  0x2465,  0x2466,  0x2467,  0x2468,  0x2469,  0x24FF,  0x2776,  0x2777,
    0x2778,  0x2779,  0x277A,  0x277B,  0x277C,  0x277D,  0x277E,  0x277F,  0,       0,
    0,       0,       0,       0,       0,       0,       0xB7,    0x2022,  0x25AA,  0x25CB,
    0x2B55,  0,       0x25C9,  0x25CE,  0,       0x25AA,  0x25FB,  0,       0x2726,  0x2605,
    0x2736,  0x2734,  0x2739,  0x2735,  0,       0x2316,  0x27E1,  0x2311,  0,       0x272A,
    0x2730,  0x1F550, 0x1F551, 0x1F552, 0x1F553, 0x1F554, 0x1F555, 0x1F556, 0x1F557, 0x1F558,
    0x1F559, 0x1F55A, 0x1F55B, 0,       0,       0,       0,       0,       0,       0,
    0,       0,       0,       0,       0,       0,       0,       0,       0,       0,
    0,       0x232B,  0x2326,  0,       0x27A2,  0,       0,       0,       0x27B2,  0,
    0,       0,       0,       0,       0,       0,       0,       0,       0,       0,
    0x2794,  0,       0,       0,       0,       0,       0,       0x21E6,  0x21E8,  0x21E7,
    0x21E9,  0x2B04,  0x21F3,  0x2B00,  0x2B01,  0x2B03,  0x2B02,  0x25AD,  0x25AB,  0x2717,
    0x2713,  0x2612,  0x2611,  0,
};

// The Webdings font's characters from 0x20 on, as Unicode 7.0 encoded its signs (the
// tables of the dingbat-to-unicode package, Copyright (c) 2021 Michael Williamson,
// BSD-2-Clause: debian/copyright has its terms); 0: no sign (0x7F).
constexpr char32_t kWebdings[224] = {
    0x20,    0x1F577, 0x1F578, 0x1F572, 0x1F576, 0x1F3C6, 0x1F396, 0x1F587, 0x1F5E8, 0x1F5E9,
    0x1F5F0, 0x1F5F1, 0x1F336, 0x1F397, 0x1F67E, 0x1F67C, 0x1F5D5, 0x1F5D6, 0x1F5D7, 0x23F4,
    0x23F5,  0x23F6,  0x23F7,  0x23EA,  0x23E9,  0x23EE,  0x23ED,  0x23F8,  0x23F9,  0x23FA,
    0x1F5DA, 0x1F5F3, 0x1F6E0, 0x1F3D7, 0x1F3D8, 0x1F3D9, 0x1F3DA, 0x1F3DC, 0x1F3ED, 0x1F3DB,
    0x1F3E0, 0x1F3D6, 0x1F3DD, 0x1F6E3, 0x1F50D, 0x1F3D4, 0x1F441, 0x1F442, 0x1F3DE, 0x1F3D5,
    0x1F6E4, 0x1F3DF, 0x1F6F3, 0x1F56C, 0x1F56B, 0x1F568, 0x1F508, 0x1F394, 0x1F395, 0x1F5EC,
    0x1F67D, 0x1F5ED, 0x1F5EA, 0x1F5EB, 0x2B94,  0x2714,  0x1F6B2, 0x2B1C,  0x1F6E1, 0x1F4E6,
    0x1F6F1, 0x2B1B,  0x1F691, 0x1F6C8, 0x1F6E9, 0x1F6F0, 0x1F7C8, 0x1F574, 0x2B24,  0x1F6E5,
    0x1F694, 0x1F5D8, 0x1F5D9, 0x2753,  0x1F6F2, 0x1F687, 0x1F68D, 0x26F3,  0x29B8,  0x2296,
    0x1F6AD, 0x1F5EE, 0x23D0,  0x1F5EF, 0x1F5F2, 0,       0x1F6B9, 0x1F6BA, 0x1F6C9, 0x1F6CA,
    0x1F6BC, 0x1F47D, 0x1F3CB, 0x26F7,  0x1F3C2, 0x1F3CC, 0x1F3CA, 0x1F3C4, 0x1F3CD, 0x1F3CE,
    0x1F698, 0x1F5E0, 0x1F6E2, 0x1F4B0, 0x1F3F7, 0x1F4B3, 0x1F46A, 0x1F5E1, 0x1F5E2, 0x1F5E3,
    0x272F,  0x1F584, 0x1F585, 0x1F583, 0x1F586, 0x1F5B9, 0x1F5BA, 0x1F5BB, 0x1F575, 0x1F570,
    0x1F5BD, 0x1F5BE, 0x1F4CB, 0x1F5D2, 0x1F5D3, 0x1F56E, 0x1F4DA, 0x1F5DE, 0x1F5DF, 0x1F5C3,
    0x1F5C2, 0x1F5BC, 0x1F3AD, 0x1F39C, 0x1F398, 0x1F399, 0x1F3A7, 0x1F4BF, 0x1F39E, 0x1F4F7,
    0x1F39F, 0x1F3AC, 0x1F4FD, 0x1F4F9, 0x1F4FE, 0x1F4FB, 0x1F39A, 0x1F39B, 0x1F4FA, 0x1F4BB,
    0x1F5A5, 0x1F5A6, 0x1F5A7, 0x1F579, 0x1F3AE, 0x1F57B, 0x1F57C, 0x1F4DF, 0x1F581, 0x1F580,
    0x1F5A8, 0x1F5A9, 0x1F5BF, 0x1F5AA, 0x1F5DC, 0x1F512, 0x1F513, 0x1F5DD, 0x1F4E5, 0x1F4E4,
    0x1F573, 0x1F323, 0x1F324, 0x1F325, 0x1F326, 0x2601,  0x1F328, 0x1F327, 0x1F329, 0x1F32A,
    0x1F32C, 0x1F32B, 0x1F31C, 0x1F321, 0x1F6CB, 0x1F6CF, 0x1F37D, 0x1F378, 0x1F6CE, 0x1F6CD,
    0x24C5,  0x267F,  0x1F6C6, 0x1F588, 0x1F393, 0x1F5E4, 0x1F5E5, 0x1F5E6, 0x1F5E7, 0x1F6EA,
    0x1F43F, 0x1F426, 0x1F41F, 0x1F415, 0x1F408, 0x1F66C, 0x1F66E, 0x1F66D, 0x1F66F, 0x1F5FA,
    0x1F30D, 0x1F30F, 0x1F30E, 0x1F54A,
};

// Gives 0 for a charset without a row, which includes charset 1; 204, for instance, gives 1251.
int rtfCharsetCodePage(int charset) {
    for (const auto &c : kCharsets)
        if (c.charset == charset) return c.codePage;
    return 0;
}

// The whole name has to match once outer spaces and case are ignored: " symbol " does, "Symbol
// Extra" does not.
bool isSymbolFontName(QStringView name) {
    return name.trimmed().compare(u"Symbol", Qt::CaseInsensitive) == 0;
}

// A longer name such as "Wingdings 2" does not match, so its bytes are not read through
// kWingdings.
bool isWingdingsFontName(QStringView name) {
    return name.trimmed().compare(u"Wingdings", Qt::CaseInsensitive) == 0;
}

bool isWebdingsFontName(QStringView name) {
    return name.trimmed().compare(u"Webdings", Qt::CaseInsensitive) == 0;
}

// Returns a full code point, which may need a surrogate pair in UTF-16: byte 0x21 gives U+1F577.
char32_t webdingsToUnicode(unsigned char byte) {
    // Control bytes stand for themselves; the check also keeps the subtraction below from going
    // negative.
    if (byte < 0x20) return byte;
    const char32_t c = kWebdings[byte - 0x20];
    // A byte without a sign moves to the private use area with its value kept in the low bits:
    // 0x7F gives U+F07F.
    return c ? c : 0xF000 + byte;
}

// Works as webdingsToUnicode() does, but with many more empty entries: 0x4A gives U+263A, while
// 0x96 has a 0 in the table and gives U+F096.
char32_t wingdingsToUnicode(unsigned char byte) {
    if (byte < 0x20) return byte;
    const char32_t c = kWingdings[byte - 0x20];
    return c ? c : 0xF000 + byte;
}

// Needs no fallback for zero entries, since kSymbol already holds private use values where the
// font has no character. Byte 0x61 reads entry 0x41, the Greek alpha U+03B1.
char16_t symbolToUnicode(unsigned char byte) {
    return byte < 0x20 ? char16_t(byte) : kSymbol[byte - 0x20];
}

// Fills bytes_ for all 256 byte values up front, so that single bytes need no converter later.
// decoder_ is set only when a named converter was found and valid; the other ways out leave lead_
// and doubleByte_ untouched as well.
RtfCodePage::RtfCodePage(int codePage) {
    if (codePage == kRtfSymbolCodePage) {
        for (int b = 0; b < 256; ++b)
            bytes_[b] = symbolToUnicode(static_cast<unsigned char>(b));
        return;
    }
    if (codePage == kRtfWingdingsCodePage || codePage == kRtfWebdingsCodePage) {
        // Only a sign in the 16-bit range has its character here; the reader asks
        // wingdingsToUnicode() or webdingsToUnicode() for the others.
        for (int b = 0; b < 256; ++b) {
            const unsigned char byte = static_cast<unsigned char>(b);
            const char32_t c = codePage == kRtfWingdingsCodePage ? wingdingsToUnicode(byte)
                                                                 : webdingsToUnicode(byte);
            // Wingdings byte 0x24 is U+1F453, too large for one char16_t, so its entry becomes
            // U+FFFD; byte 0x4A fits and is stored as U+263A.
            bytes_[b] = c <= 0xFFFF ? char16_t(c) : char16_t(0xFFFD);
        }
        return;
    }
    // Windows-1252 goes in first as the fallback: it stays in place for an unknown code page, for
    // a row without a converter name and for a converter that the toolkit cannot supply.
    for (int b = 0; b < 256; ++b)
        bytes_[b] = cp1252ToUnicode(static_cast<unsigned char>(b));
    const auto known = std::find_if(std::begin(kKnown), std::end(kKnown),
                                    [&](const auto &k) { return k.codePage == codePage; });
    if (known == std::end(kKnown) || !known->name) return;
    auto decoder = std::make_unique<QStringDecoder>(known->name);
    // Which converters exist depends on how Qt was built, so a name in kKnown is no promise that
    // one can be had.
    if (!decoder->isValid()) return;
    // Each byte is tried alone, which finds the lead bytes from the converter's own behaviour
    // instead of a table of ranges per code page.
    for (int b = 0; b < 256; ++b) {
        const char byte = char(b);
        QChar out[8];
        const qsizetype n = decoder->appendToBuffer(out, QByteArrayView(&byte, 1)) - out;
        // Without the reset, a lead byte would stay pending and swallow the next value of b as its
        // trail byte, spoiling that entry.
        decoder->resetState();
        // A converter that waits for more after a byte has met a lead byte.
        if (n == 0 && b >= 0x80) {
            // bytes_[b] is not written here, so a lead byte keeps its Windows-1252 character from
            // the first fill.
            lead_[b] = true;
            doubleByte_ = true;
        } else {
            // Exactly one UTF-16 unit is usable as an entry. More than one, or none for a byte
            // below 0x80, gives U+FFFD.
            bytes_[b] = n == 1 ? unmapped(out[0].unicode(), byte) : char16_t(0xFFFD);
        }
    }
    // Handed over only after the loop, with its state reset, ready for decodePair().
    decoder_ = std::move(decoder);
}

// Converts a lead and trail byte, writes the UTF-16 units to out and returns their number, from 0
// to 4; out needs room for four. The page must have a decoder_, since a pair not yet in pairs_ is
// passed to it without a check.
int RtfCodePage::decodePair(unsigned char lead, unsigned char trail, char16_t *out) {
    // Lies between 0 and 65535, one value per pair: lead 0x81 and trail 0x40 give 129 * 256 + 64 =
    // 33088.
    const int key = lead * 256 + trail;
    if (!pairs_.empty() && pairs_[key] != kNotDecoded) {
        out[0] = pairs_[key];
        return 1;
    }
    const char both[2] = {char(lead), char(trail)};
    QChar buffer[8];
    // The decoder is shared by all calls on this page, so each pair starts from a clean state, and
    // the second reset drops whatever an incomplete pair left pending.
    decoder_->resetState();
    const int n = int(
        std::min<qsizetype>(decoder_->appendToBuffer(buffer, QByteArrayView(both, 2)) - buffer, 4));
    decoder_->resetState();
    // The first unit is compared with the lead byte and later ones with the trail byte, so a 0x1A
    // that was truly in the input survives and a substitute mark turns into U+FFFD.
    for (int i = 0; i < n; ++i)
        out[i] = unmapped(buffer[i].unicode(), i == 0 ? lead : trail);
    // An entry has room for one unit only. Empty results and longer ones, such as a surrogate
    // pair, are converted anew at every call.
    if (n == 1) {
        // The 65536 entries are allocated at the first pair that gives one unit, so single-byte
        // pages never pay for them.
        if (pairs_.empty()) pairs_.assign(65536, kNotDecoded);
        pairs_[key] = out[0];
    }
    return n;
}

// One empty slot per row of kKnown; no page is built yet.
RtfCodePages::RtfCodePages() : pages_(std::size(kKnown)) {}
RtfCodePages::~RtfCodePages() = default;

// Answers -1 for a code page without a row, 0 included, which is what rtfCharsetCodePage() gives
// for an unknown charset. Code page 874 is in the fifth row and gives 4.
int RtfCodePages::indexOf(int codePage) {
    for (std::size_t i = 0; i < std::size(kKnown); ++i)
        if (kKnown[i].codePage == codePage) return int(i);
    return -1;
}

// Expects an index that indexOf() returned and that is not -1; there is no range check.
RtfCodePage &RtfCodePages::page(int index) {
    std::unique_ptr<RtfCodePage> &p = pages_[std::size_t(index)];
    // Building a page can mean finding a converter and running 256 conversions, so it happens once
    // per row. The slot owns the page, and later calls with the same index return the same object
    // with the pairs it has gathered.
    if (!p) p = std::make_unique<RtfCodePage>(kKnown[index].codePage);
    return *p;
}
