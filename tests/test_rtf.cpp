// The RTF codec: the note editor's own shape byte for byte, word processors' RTF, plain
// text, hostile input, and the bridge to QTextDocument.
#include "platform/rtf/RtfDocument.h"
#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"

#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <ostream>
#include <utility>
#include <vector>

// Readable failure messages.
void PrintTo(const QString &s, std::ostream *os) {
    *os << '"' << s.toStdString() << '"';
}
void PrintTo(const RtfCharFormat &f, std::ostream *os) {
    *os << '{' << f.fontName.toStdString() << ' ' << f.halfPoints << (f.bold ? " b" : "")
        << (f.italic ? " i" : "") << (f.underline ? " ul" : "") << (f.strike ? " strike" : "");
    // The colour prints as its whole QRgb value, alpha included: pure red is ffff0000. A format
    // without a colour prints none. The stream is put back to decimal because later output shares
    // it.
    if (f.color) *os << " #" << std::hex << *f.color << std::dec;
    *os << '}';
}

namespace {
using Runs = std::vector<std::pair<QString, RtfCharFormat>>;

// What the writer puts first when the content needs no further font or colour. Fonts 0 to 2 and
// colour 0 are taken, so the first extra font is \f3 and the first extra colour \cf1.
const QByteArray kHeader = "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}"
                           "{\\f1\\froman\\fcharset2 Symbol;}{\\f2\\fswiss MS Sans Serif;}}\r\n"
                           "{\\colortbl\\red0\\green0\\blue0;}\r\n\\deflang2057";
// The RTF of empty content: one paragraph in the default format, closed by the \par that ends
// every document the writer makes.
const QByteArray kDesignTime = kHeader + "\\pard\\plain\\f2\\fs17 \r\n\\par }\r\n";

RtfContent contentOf(const Runs &runs) {
    RtfContent c;
    for (const auto &[text, format] : runs) {
        // The index is the table's size before the push on the next line, so run i points at
        // format i. Equal formats get separate entries here, which leaves it to the writer to
        // treat them as one.
        c.runs.push_back({text, int(c.formats.size())});
        c.formats.push_back(format);
    }
    return c;
}

// The runs as (text, format) with adjacent equal formats merged and empty runs dropped.
Runs runsOf(const RtfContent &c) {
    Runs out;
    for (const RtfRun &run : c.runs) {
        if (run.text.isEmpty()) continue;
        // Formats are compared by value and not by index, so two contents with differently ordered
        // or repeated format tables compare equal when they look the same. An index outside the
        // table throws.
        const RtfCharFormat &f = c.formats.at(run.format);
        if (!out.empty() && out.back().second == f)
            out.back().first += run.text;
        else
            out.emplace_back(run.text, f);
    }
    return out;
}

// Sizes are in half points, so 17 is 8.5 pt. Leaving out the colour means the automatic one, which
// is different from explicit black.
RtfCharFormat fmt(QString font, int halfPoints, bool b = false, bool i = false, bool u = false,
                  bool s = false, std::optional<QRgb> color = {}) {
    return {std::move(font), halfPoints, b, i, u, s, color};
}

// What a default format turns into on its way through RTF: an empty name and size 0 are written as
// \f2\fs17 and read back as these values.
const RtfCharFormat kBase = fmt("MS Sans Serif", 17);

QString textOf(const QByteArray &rtf) {
    return readRtf(rtf).plainText();
}

QByteArray fixture(const char *name) {
    QFile f(QStringLiteral(STIKORA_TEST_DATA "/rtf/") + QLatin1String(name));
    // ASSERT_TRUE cannot be used in a function that returns a value. A missing file fails the test
    // here, and the caller goes on with empty bytes.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}
} // namespace

TEST(RtfWriter, WritesTheEditorsShape) {
    const RtfCharFormat red = fmt("Arial", 20, true, true, false, false, qRgb(255, 0, 0));
    const struct {
        Runs runs;
        QByteArray expected;
    } cases[] = {
        {{}, kDesignTime},
        {{{"", {}}}, kDesignTime},
        {{{"Milk", kBase}}, kHeader + "\\pard\\plain\\f2\\fs17 Milk\r\n\\par }\r\n"},
        {{{"Milk", {}}}, kHeader + "\\pard\\plain\\f2\\fs17 Milk\r\n\\par }\r\n"},
        {{{"Milk\nEggs", {}}},
         kHeader + "\\pard\\plain\\f2\\fs17 Milk\r\n\\par Eggs\r\n\\par }\r\n"},
        {{{"Milk\n", {}}}, kHeader + "\\pard\\plain\\f2\\fs17 Milk\r\n\\par \r\n\\par }\r\n"},
        {{{"Buy ", {}}, {"now", red}},
         "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}"
         "{\\f1\\froman\\fcharset2 Symbol;}{\\f2\\fswiss MS Sans Serif;}{\\f3\\fnil Arial;}}\r\n"
         "{\\colortbl\\red0\\green0\\blue0;\\red255\\green0\\blue0;}\r\n\\deflang2057"
         "\\pard\\plain\\f2\\fs17 Buy \\f3\\fs20\\b\\i\\cf1 now\r\n\\par }\r\n"},
        // Explicit black is a colour of its own, not the automatic one.
        {{{"a", fmt("", 0, false, false, true, true, qRgb(0, 0, 0))}},
         "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}"
         "{\\f1\\froman\\fcharset2 Symbol;}{\\f2\\fswiss MS Sans Serif;}}\r\n"
         "{\\colortbl\\red0\\green0\\blue0;\\red0\\green0\\blue0;}\r\n\\deflang2057"
         "\\pard\\plain\\f2\\fs17\\ul\\strike\\cf1 a\r\n\\par }\r\n"},
        // A format change at a paragraph's start resets the paragraph too; a run writes
        // only what changes from the run before.
        {{{"A\n", fmt("", 0, true)}, {"B", {}}},
         kHeader + "\\pard\\plain\\f2\\fs17\\b A\r\n\\par \\pard\\b0 B\r\n\\par }\r\n"},
        {{{QString::fromUtf8("a\\b{c}\td \xc3\xa9\xe2\x82\xac \xe4\xb8\xad \xf0\x9f\x98\x80"), {}}},
         kHeader + "\\pard\\plain\\f2\\fs17 a\\\\b\\{c\\}\\tab d \\'e9\\'80 "
                   "\\uc1\\u20013\\'3f \\u-10179\\'3f\\u-8704\\'3f\r\n\\par }\r\n"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(writeRtf(contentOf(c.runs)), c.expected);
}

TEST(RtfReader, ReadsTheEditorsOwnContent) {
    const RtfContent empty = readRtf(kDesignTime);
    EXPECT_TRUE(empty.runs.empty());
    // Content without runs still has a format in its table.
    EXPECT_FALSE(empty.formats.empty());

    const RtfContent milk = readRtf(kHeader + "\\pard\\plain\\f2\\fs17 Milk\r\n\\par }\r\n");
    // The \par that closes the document is not text, so "Milk" comes back without a line break.
    EXPECT_EQ(runsOf(milk), (Runs{{"Milk", kBase}}));
}

TEST(RtfCodec, RoundTripsTextAndFormats) {
    // Each style flag is tried alone first, so a mix-up between two of them shows, and then all
    // together with a colour. The others cover explicit black, a font name with braces and
    // characters outside the code page, and the smallest size, 1.
    const RtfCharFormat formats[] = {
        kBase,
        fmt("MS Sans Serif", 17, true),
        fmt("MS Sans Serif", 17, false, true),
        fmt("MS Sans Serif", 17, false, false, true),
        fmt("MS Sans Serif", 17, false, false, false, true),
        fmt("Courier New", 20, true, true, true, true, qRgb(0x12, 0x34, 0x56)),
        fmt("Arial", 72, false, false, false, false, qRgb(0, 0, 0)),
        fmt(QString::fromUtf8("Caf\xc3\xa9 \xe2\x98\x83 {Sans}"), 9),
        fmt("Times New Roman", 1, true),
        // The Symbol font's bytes are characters of their own.
        fmt("Symbol", 20, true),
    };
    const QString samples =
        QString::fromUtf8("x \xc3\xa9\xe2\x82\xac\xe4\xb8\xad\xf0\x9f\x98\x80{}\\\t\xc2\xa0");
    for (const RtfCharFormat &f : formats) {
        SCOPED_TRACE(f.fontName.toStdString() + " " + std::to_string(f.halfPoints));
        // Line breaks appear in both formats and directly beside a format change, where the format
        // of an empty paragraph could easily be lost.
        const Runs runs = {{"before ", kBase}, {samples, f},   {"\n", f},
                           {"\n", kBase},      {"after\n", f}, {"last", kBase}};
        const QByteArray rtf = writeRtf(contentOf(runs));
        const RtfContent back = readRtf(rtf);
        // Both sides go through runsOf because the codec may split or join runs. With kBase as `f`
        // all six runs merge into one.
        EXPECT_EQ(runsOf(back), runsOf(contentOf(runs)));
        // Writing what was read must give the same bytes, which also catches differences that
        // runsOf evens out.
        EXPECT_EQ(writeRtf(back), rtf);
    }
    // Default names and sizes come back as what the writer stored for them.
    const QByteArray plain = writeRtf(contentOf({{"a\nb", {}}}));
    EXPECT_EQ(runsOf(readRtf(plain)), (Runs{{"a\nb", kBase}}));
    EXPECT_EQ(writeRtf(readRtf(plain)), plain);
}

TEST(RtfReader, ReadsAWordProcessorDocument) {
    const RtfContent c = readRtf(fixture("word-processor-sample.rtf"));
    // The bullets are the list's, not the text's.
    EXPECT_EQ(c.plainText(),
              QString::fromUtf8("Shopping list\n"
                                "Milk, 2 litres\n"
                                "Bread (brown)\n"
                                "Cheese \xe2\x80\x94 Gruy\xc3\xa8re\n"
                                "Mono 10pt: price 3,50 \xe2\x82\xac\n"
                                "Underlined and struck words, then "
                                "\xe2\x80\x9csmart quotes\xe2\x80\x9d and \xc2\xbd."));
    auto formatOf = [&](const QString &text) {
        for (const auto &[runText, f] : runsOf(c))
            if (runText.contains(text)) return f;
        ADD_FAILURE() << text.toStdString();
        return RtfCharFormat{};
    };
    for (std::size_t item : {1, 2, 3}) {
        ASSERT_TRUE(c.paragraphFormat(item)) << item;
        EXPECT_EQ(c.paragraphFormat(item)->list, RtfListStyle::Bullet) << item;
    }
    EXPECT_EQ(formatOf("Shopping"), fmt("DejaVu Serif", 36, true));
    EXPECT_EQ(formatOf("2 litres"), fmt("DejaVu Serif", 24, true));
    EXPECT_EQ(formatOf("Bread"), fmt("DejaVu Serif", 24, false, true));
    EXPECT_EQ(formatOf("Cheese"),
              fmt("DejaVu Serif", 24, false, false, false, false, qRgb(0x00, 0x70, 0xC0)));
    EXPECT_EQ(formatOf("Mono"), fmt("DejaVu Sans Mono", 20));
    EXPECT_EQ(formatOf("Underlined"), fmt("DejaVu Serif", 24, false, false, true));
    EXPECT_EQ(formatOf("struck"), fmt("DejaVu Serif", 24, false, false, false, true));
}

TEST(RtfReader, DecodesEscapes) {
    const struct {
        const char *rtf;
        const char *text; // UTF-8
    } cases[] = {
        {"{\\rtf1\\ansi\\ansicpg1252 caf\\'e9 \\'80\\'93x\\'94\\'E9}",
         "caf\xc3\xa9 \xe2\x82\xac\xe2\x80\x9cx\xe2\x80\x9d\xc3\xa9"},
        {"{\\rtf1 caf\xe9}", "caf\xc3\xa9"},
        {"{\\rtf1 \\u8364?x}", "\xe2\x82\xacx"},
        {"{\\rtf1 \\uc0\\u8364 x}", "\xe2\x82\xacx"},
        {"{\\rtf1 \\uc2\\u8364\\'80\\'80x}", "\xe2\x82\xacx"},
        {"{\\rtf1 \\uc2\\u8364 ab c}", "\xe2\x82\xac c"},
        {"{\\rtf1 \\u8364\\par x}", "\xe2\x82\xacx"}, // a control word is a skipped character
        {"{\\rtf1 {\\uc2 a}\\u8364??b}", "a\xe2\x82\xac?b"},
        {"{\\rtf1 \\u-4064?}", "\xef\x80\xa0"},
        {"{\\rtf1 \\u-10179?\\u-8704?}", "\xf0\x9f\x98\x80"},
        {"{\\rtf1 \\u-10179?x\\u-8704?}", "\xef\xbf\xbdx\xef\xbf\xbd"}, // lone surrogates
        {"{\\rtf1 \\~\\-\\_\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote}",
         "\xc2\xa0\xc2\xad\xe2\x80\x91\xe2\x80\x94\xe2\x80\x93\xe2\x80\xa2\xe2\x80\x98\xe2\x80\x99"
         "\xe2\x80\x9c\xe2\x80\x9d"},
        {"{\\rtf1 \\{\\}\\\\ a\\tab b\\line c\tend}", "{}\\ a\tb\nc\tend"},
        {"{\\rtf1 a\\\r\nb}", "a\nb"},
        {"{\\rtf1 a\r\nb\rc\nd}", "abcd"},
    };
    // Bare line ends in the source are layout and vanish, but a backslash before one is a
    // paragraph break. Negative numbers wrap: -4064 + 65536 is 0xF020.
    for (const auto &c : cases)
        EXPECT_EQ(textOf(c.rtf), QString::fromUtf8(c.text)) << c.rtf;
}

TEST(RtfReader, ReadsStructure) {
    const struct {
        const char *rtf;
        const char *text;
    } cases[] = {
        // Tables: each cell a paragraph of its own; cells of no table (without \intbl) are
        // separated by a tab, with a paragraph break at the row's end.
        {"{\\rtf1 \\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\row "
         "\\trowd\\intbl c\\cell d\\cell\\row\\pard after\\par}",
         "a\nb\nc\nd\nafter"},
        {"{\\rtf1 a\\cell b\\cell\\row c\\cell d\\row after\\par}", "a\tb\nc\td\nafter"},
        // Destinations that are not text, binary data with braces in it included (a picture,
        // kept as one object character).
        {"{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\stylesheet{\\s1 Heading;}}{\\info{\\title T}}"
         "{\\*\\generator G;}{\\*\\unknown {nested} x}{\\pict\\pngblip\\bin5 }}}{{}visible}",
         "\xef\xbf\xbcvisible"},
        {"{\\rtf1 {\\foo read}{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}}",
         "readlink"},
        // Section and page breaks add no empty line after a paragraph mark.
        {"{\\rtf1 a\\page b\\par\\sect\\page c\\par}", "a\nb\nc"},
        // Only the one closing paragraph mark is dropped.
        {"{\\rtf1 a\\par}", "a"},
        {"{\\rtf1 a\\par\\par}", "a\n"},
        {"{\\rtf1 \\par}", ""},
        {"{\\rtf1 a}ignored", "a"},
        {"  \r\n{\\rtf1 a}", "a"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(textOf(c.rtf), QString::fromUtf8(c.text)) << c.rtf;
}

TEST(RtfReader, ReadsCharacterFormatting) {
    // \deff1 makes Courier the font before any \f is read and again after \plain. The name leaves
    // out its nested \falt group, and font 7 is defined without braces of its own. The colour
    // table's first entry is empty, so \cf1 is red.
    const RtfContent c = readRtf(
        "{\\rtf1\\deff1{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}{\\f1 Courier{\\*\\falt x};}"
        "\\f7 Bare;}{\\colortbl;\\red255\\green0\\blue0;}\\fs20 a\\f0{\\b b\\b0 c}\\ul d\\ulnone "
        "\\ulc1\\i e\\i0\\strike f\\strike0\\cf1 g\\cf0 h\\plain i\\f7\\fs j\\cf9\\f99 k}");
    EXPECT_EQ(runsOf(c), (Runs{
                             {"a", fmt("Courier", 20)},
                             {"b", fmt("Arial", 20, true)},
                             {"c", fmt("Arial", 20)},
                             {"d", fmt("Arial", 20, false, false, true)},
                             {"e", fmt("Arial", 20, false, true)},
                             {"f", fmt("Arial", 20, false, false, false, true)},
                             {"g", fmt("Arial", 20, false, false, false, false, qRgb(255, 0, 0))},
                             {"h", fmt("Arial", 20)},
                             {"i", fmt("Courier", 24)},
                             {"j", fmt("Bare", 24)},
                             {"k", fmt("", 24)},
                         }));
}

TEST(RtfReader, ReadsPlainText) {
    // Bytes that do not begin with the RTF signature are taken as text in the Western code page,
    // even if RTF follows later on or the signature is cut short. Each of \r\n, \r and \n is one
    // break, so "\r\r\n\n" gives three. A last line break is kept, unlike the closing \par of RTF.
    const struct {
        QByteArray bytes;
        const char *text;
    } cases[] = {
        {"Milk\r\nEggs\rBread\nJam", "Milk\nEggs\nBread\nJam"},
        {"ends\r\n", "ends\n"},
        {"\r\r\n\n", "\n\n\n"},
        {"caf\xe9 \x80", "caf\xc3\xa9 \xe2\x82\xac"},
        {" x{\\rtf1 a}", " x{\\rtf1 a}"},
        {"{\\rt", "{\\rt"},
        {"", ""},
    };
    for (const auto &c : cases) {
        const RtfContent content = readRtf(c.bytes);
        EXPECT_EQ(content.plainText(), QString::fromUtf8(c.text)) << c.bytes.toStdString();
        // Plain text carries default formats with no name or size, which leaves it to the writer
        // to fill them in.
        for (const RtfRun &run : content.runs)
            EXPECT_EQ(content.formats.at(run.format), RtfCharFormat{});
    }
}

TEST(RtfReader, SurvivesHostileInput) {
    // A reader that called itself for each brace could run out of stack at this depth.
    const QByteArray deep = QByteArray(100000, '{');
    const QByteArray closes = QByteArray(100000, '}');
    const QByteArray longName = QByteArray(1000000, 'a');
    // Far more digits than fit an integer type, so the reader has to limit the value while it
    // parses.
    const QByteArray longNumber = QByteArray(1000000, '9');
    const struct {
        QByteArray rtf;
        const char *text; // nullptr: anything, as long as it returns
    } cases[] = {
        {"{\\rtf1 " + deep + "deep" + closes + " after}", "deep after"},
        {"{\\rtf1 " + deep + "{\\b x" + QByteArray(3, '}') + "y", "xy"},
        {"{\\rtf1 a\\bin999999999999 bcd", "a"},
        {"{\\rtf1 a\\bin-5 bcd}", "abcd"},
        {"{\\rtf1 a\\bin99999999999999999999999999 b", "a"},
        {"{\\rtf1 ab\\'e", "ab"},
        {"{\\rtf1 ab\\'", "ab"},
        {"{\\rtf1 ab\\'zz}", "abzz"},
        {"{\\rtf1 ab\\u82", "abR"},
        {"{\\rtf1 ab\\", "ab"},
        {"{\\rtf1 ab\\pa", "ab"},
        {"{\\rtf1 ab{\\fonttbl{\\f0 Ari", "ab"},
        {"{\\rtf1 \\uc999999999999 \\u8364 abc{}def}", "\xe2\x82\xac"
                                                       "def"},
        {"{\\rtf1 \\uc-7\\u8364 abc}", "\xe2\x82\xac"
                                       "abc"},
        {"{\\rtf1 \\" + longName + " text}", "text"},
        {"{\\rtf1 \\fs" + longNumber + " text\\fs-" + longNumber + " more}", "textmore"},
        {"{\\rtf1 \\u" + longNumber + " x\\u-" + longNumber + " y}", nullptr},
        {"{\\rtf1 \\cf999999999 \\f-2147483648 \\deff2147483647 \\fs2147483647 x}", "x"},
        {"{\\rtf1 {\\colortbl" + QByteArray(100000, ';') + "}\\cf99999 x}", "x"},
        {"{\\rtf1}" + closes + deep, ""},
        {QByteArray("{\\rtf1 a\0b\x01\x1f", 10) + "}", "ab"},
    };
    for (const auto &c : cases) {
        const RtfContent content = readRtf(c.rtf);
        if (c.text)
            EXPECT_EQ(content.plainText(), QString::fromUtf8(c.text))
                << c.rtf.left(60).toStdString();
        // Users of the content index its formats without checking, so these two rules must hold
        // even for broken input. The cast turns a negative index into a huge one, which fails the
        // comparison as well.
        EXPECT_FALSE(content.formats.empty());
        for (const RtfRun &run : content.runs)
            EXPECT_LT(std::size_t(run.format), content.formats.size());
    }
}

// What a word processor shows for RTF that other programs write: fields, placeholders,
// note marks, code pages and the Symbol font.
TEST(RtfReader, ShowsWhatWordProcessorsShow) {
    const struct {
        const char *rtf;
        const char *text; // UTF-8
    } cases[] = {
        // Field results, plain and as an ignorable destination.
        {"{\\rtf1 See {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt our site}} now}",
         "See our site now"},
        {"{\\rtf1 {\\field{\\*\\fldinst {HYPERLINK \"x\"}}{\\*\\fldrslt {\\ul Contents} 3}}.}",
         "Contents 3."},
        {"{\\rtf1 {\\*\\unknown {\\field{\\*\\fldinst MACROBUTTON M hidden}{\\*\\fldrslt no}}}"
         "{\\fldinst MACROBUTTON M old}shown}",
         "oldshown"},
        // A placeholder's text is in its instruction; a result beside it is not shown twice.
        {"{\\rtf1 Dear {\\field{\\*\\fldinst MACROBUTTON NoMacro [Click here and type name]}"
         "{\\fldrslt }},}",
         "Dear [Click here and type name],"},
        {"{\\rtf1 {\\field{\\*\\fldinst { MACROBUTTON  DoFieldClick }{\\b [Type \\u8364?]}}"
         "{\\fldrslt [Type \\u8364?]}}}",
         "[Type \xe2\x82\xac]"},
        {"{\\rtf1 {\\field{\\*\\fldinst PAGE}{\\fldrslt 7}} {\\field{\\*\\fldinst MACROBUTTON}}x}",
         "7 x"},
        // Note marks: footnotes and endnotes numbered apart, the note itself not shown.
        {"{\\rtf1 4.18{\\super\\chftn}{\\*\\footnote\\pard\\plain{\\super\\chftn} Foot.}, "
         "end{\\super\\chftn}{\\*\\footnote\\ftnalt\\chftn End.} and "
         "{\\cs15\\super \\chftn {\\footnote \\pard\\plain {\\cs15\\super \\chftn } Two.}}.}",
         "4.18\xc2\xb9, end\xe2\x81\xb1 and \xc2\xb2."},
        {"{\\rtf1\\ftnnauc\\aftnnar\\aftnstart9 a\\chftn{\\footnote x} b\\chftn{\\footnote y} "
         "c\\chftn{\\footnote\\ftnalt z} d\\chftn{\\footnote\\ftnalt z}}",
         "aA bB c\xe2\x81\xb9 d\xc2\xb9\xe2\x81\xb0"},
        // Code pages: the document's, and a font's charset over it; charset 0 is Western.
        {"{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fnil Arial;}{\\f1\\fcharset0 Arial;}}"
         "\\'cf\\'f0\\'e8\\'e2\\'e5\\'f2 {\\f1 \\'cf\\'f0\\'e8}}",
         "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82 \xc3\x8f\xc3\xb0\xc3\xa8"},
        {"{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset204 Arial CYR;}"
         "{\\f2\\fcharset161 Arial Greek;}{\\f3\\fcharset177 David;}{\\f4\\cpg1250 Arial CE;}}"
         "\\'cf\\'f0\\f0 caf\\'e9\\plain\\'e8 \\f2\\'e1\\'e2\\'e3 \\f3\\'f9\\'ec\\'e5\\'ed "
         "\\f4\\'b9}",
         "\xd0\x9f\xd1\x80"
         "caf\xc3\xa9\xd0\xb8 \xce\xb1\xce\xb2\xce\xb3 "
         "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d \xc4\x85"},
        // Double-byte code pages: a pair of \'hh, a literal second byte, a pair across a line
        // break, a single-byte katakana; a lead byte cut off by a control word is shown as
        // a character that could not be read.
        {"{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0\\fnil\\fcharset128 MS Gothic;}}\\f0 "
         "\\'93\\'fa\\'96\\'7b\\'8c\\'ea \\'82\\'a0\\'83\\'41\\'83A\\'82\r\n\\'a0\\'b1\\'82\\par "
         "x}",
         "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e \xe3\x81\x82\xe3\x82\xa2\xe3\x82\xa2\xe3\x81\x82"
         "\xef\xbd\xb1\xef\xbf\xbd\nx"},
        {"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset134 SimSun;}{\\f2\\fcharset136 "
         "MingLiU;}{\\f3\\fcharset129 Gulim;}{\\f4\\fcharset128 MS Mincho;}}\\f0 "
         "{\\f1 \\'d6\\'d0\\'ce\\'c4} {\\f2 \\'a4\\'a4\\'a4\\'e5} {\\f3 \\'c7\\'d1\\'b1\\'db} "
         "{\\loch\\af0\\hich\\af0\\dbch\\af4 \\'93\\'fa\\loch\\f0 caf\\'e9}}",
         "\xe4\xb8\xad\xe6\x96\x87 \xe4\xb8\xad\xe6\x96\x87 \xed\x95\x9c\xea\xb8\x80 "
         "\xe6\x97\xa5"
         "caf\xc3\xa9"},
        // The Symbol, Wingdings and Webdings fonts by charset or by name (a Wingdings or
        // Webdings sign may be beyond the 16-bit range, or have no character); other symbol
        // fonts keep their letters.
        {"{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\froman\\fcharset2 Symbol;}{\\f2\\fnil Symbol;}"
         "{\\f3\\fcharset2 Wingdings;}{\\f4\\fcharset2 Webdings;}{\\f5\\fcharset2 Marlett;}}\\f0 "
         "x {\\f1 abg \\'b4\\'b3\\\\\\u8226?} {\\f2 p}{\\f3 J\\'fc<\\'ff}{\\f4 J!\\'fc\\'7f}"
         "{\\f5 J}}",
         "x \xce\xb1\xce\xb2\xce\xb3 \xc3\x97\xe2\x89\xa5\xe2\x88\xb4\xe2\x80\xa2 "
         "\xcf\x80\xe2\x98\xba\xe2\x9c\x93\xf0\x9f\x92\xbe\xef\x83\xbf"
         "\xf0\x9f\x8f\x9d\xf0\x9f\x95\xb7\xf0\x9f\x8c\x8d\xef\x81\xbfJ"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(textOf(c.rtf), QString::fromUtf8(c.text)) << c.rtf;

    // Font names are in their font's code page; a symbol font's name is not in its symbols.
    // The Symbol font's bytes become characters in the default font, where they can be
    // seen; its \uN characters stay in it, also those at the font's own 0xF0hh.
    const RtfContent names = readRtf(
        "{\\rtf1{\\fonttbl{\\f0\\fcharset128 \\'82\\'6c\\'82\\'72 \\'83\\'53\\'83\\'56"
        "\\'83\\'62\\'83\\'4e;}{\\f1\\fcharset2 Symbol;}}\\f0 a\\f1 b\\'b4\\u61537?\\u97?}");
    const QString gothic = QString::fromUtf8("\xef\xbc\xad\xef\xbc\xb3 \xe3\x82\xb4\xe3\x82\xb7"
                                             "\xe3\x83\x83\xe3\x82\xaf");
    EXPECT_EQ(runsOf(names), (Runs{{QString::fromUtf8("a\xce\xb2\xc3\x97"), fmt(gothic, 24)},
                                   {QString::fromUtf8("\xef\x81\xa1"
                                                      "a"),
                                    fmt("Symbol", 24)}}));
}

// Word processors take bold, italic, size and font of right-to-left text from the
// associated words (\ab \ai \afs \af) of a \rtlch run, not from \b \i \fs \f.
TEST(RtfWriter, MarksRightToLeftText) {
    const QString hebrew = QString::fromUtf8("\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d"); // shalom
    const QByteArray hebrewRtf = "\\u1513\\'3f\\u1500\\'3f\\u1493\\'3f\\u1501\\'3f";
    const QString arabic = QString::fromUtf8("\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85");
    const QByteArray arabicRtf = "\\u1587\\'3f\\u1604\\'3f\\u1575\\'3f\\u1605\\'3f";
    // The usual header with Arial added as \f3, for the case that uses a font outside the fixed
    // three.
    const QByteArray arial =
        "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}"
        "{\\f1\\froman\\fcharset2 Symbol;}{\\f2\\fswiss MS Sans Serif;}"
        "{\\f3\\fnil Arial;}}\r\n{\\colortbl\\red0\\green0\\blue0;}\r\n"
        "\\deflang2057";
    // The plain words come first and the associated ones after \rtlch repeat font, size, bold and
    // italic. Underline has no associated word here and is written once. In the second case one
    // run is split in three: the Hebrew, " 12 " and the Arabic stay together, while "A " and ". B"
    // are written left to right.
    const struct {
        Runs runs;
        QByteArray expected;
    } cases[] = {
        {{{"Hi ", kBase}, {hebrew, fmt("Arial", 28, true, true, true)}},
         arial +
             "\\pard\\plain\\f2\\fs17 Hi \\plain\\f3\\fs28\\b\\i\\ul\\rtlch\\af3\\afs28\\ab\\ai "
             "\\uc1" +
             hebrewRtf + "\r\n\\par }\r\n"},
        // Spaces and digits between right-to-left words go with them; those at the edges and
        // left-to-right words keep the run's own words.
        {{{"A " + hebrew + " 12 " + arabic + ". B\n" + hebrew, kBase}},
         kHeader + "\\pard\\plain\\f2\\fs17 A \\plain\\f2\\fs17\\rtlch\\af2\\afs17 \\uc1" +
             hebrewRtf + " 12 " + arabicRtf + "\\plain\\f2\\fs17 . B\r\n\\par " +
             "\\pard\\plain\\f2\\fs17\\rtlch\\af2\\afs17 " + hebrewRtf + "\r\n\\par }\r\n"},
    };
    for (const auto &c : cases) {
        const QByteArray rtf = writeRtf(contentOf(c.runs));
        EXPECT_EQ(rtf.toStdString(), c.expected.toStdString());
        // The pieces of a split run differ only in their direction words, which are not part of
        // RtfCharFormat, so they read back as a single run.
        EXPECT_EQ(runsOf(readRtf(rtf)), runsOf(contentOf(c.runs)));
        EXPECT_EQ(writeRtf(readRtf(rtf)), rtf);
    }
}

// What the reader makes of any RTF, the writer writes so that it reads back the same.
// Each run after the first writes only what changes, switching properties off as well as on;
// what is read back is every run's format, whatever came before it.
TEST(RtfCodec, WritesOnlyWhatChangesAndReadsBackEveryFormat) {
    auto with = [](RtfCharFormat f, auto change) {
        change(f);
        return f;
    };
    const RtfCharFormat bold = fmt("Arial", 20, true);
    const RtfCharFormat chain[] = {
        kBase,
        bold,
        with(bold, [](RtfCharFormat &f) { f.vertical = RtfVertical::Super; }),
        with(bold, [](RtfCharFormat &f) { f.vertical = RtfVertical::Sub; }),
        with(bold, [](RtfCharFormat &f) { f.caps = RtfCaps::All; }),
        with(bold, [](RtfCharFormat &f) { f.caps = RtfCaps::Small; }),
        with(bold, [](RtfCharFormat &f) { f.background = qRgb(255, 255, 0); }),
        with(bold,
             [](RtfCharFormat &f) {
                 f.background = qRgb(0, 255, 255);
                 f.underline = true;
                 f.underlineKind = RtfUnderline::Double;
             }),
        with(bold, [](RtfCharFormat &f) { f.underline = true; }),
        with(bold, [](RtfCharFormat &f) { f.hidden = true; }),
        fmt("Arial", 20, false, true, false, true, qRgb(1, 2, 3)),
        fmt("Arial", 20, false, true, false, true, qRgb(0, 0, 0)),
        fmt("MS Sans Serif", 17, false, true),
        kBase,
    };
    Runs runs;
    for (const RtfCharFormat &f : chain)
        runs.emplace_back(QStringLiteral("x "), f);
    runs.emplace_back(QStringLiteral("\n"), kBase);
    for (const RtfCharFormat &f : chain)
        runs.emplace_back(QStringLiteral("y\n"), f);
    const QByteArray rtf = writeRtf(contentOf(runs));
    // A change of colour alone is the colour's word; super to sub is one word.
    EXPECT_TRUE(rtf.contains(" x \\cf4 x ")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("\\super x \\sub x ")) << rtf.toStdString();
    const RtfContent back = readRtf(rtf);
    EXPECT_EQ(runsOf(back), runsOf(contentOf(runs)));
    EXPECT_EQ(writeRtf(back), rtf);
}

TEST(RtfCodec, WritesWhatItReadsStably) {
    auto finding = [](const char *name) {
        QFile f(QStringLiteral(STIKORA_TEST_DATA "/fuzz/") + QLatin1String(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        return f.readAll();
    };
    const QByteArray cases[] = {
        // The default font is a symbol font: its bytes and its own \uN read back in it.
        finding("symbol-default-font.rtf"),
        "{\\rtf1{\\fonttbl{\\f0\\fcharset2 Symbol;}}\\'94 a\\u61537?\\u61588?}",
        // Control characters in the Symbol font are no symbols.
        finding("symbol-control-characters.rtf"),
        "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Symbol;}}\\f1 a\\u97?1\\tab\\'b4\\'01\\'00\\u1?}",
        // A double-byte run's font is not the font that names the run.
        finding("symbol-associated-font.rtf"),
        "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Symbol;}}\\f1\\dbch\\af0 \\u61537?\\'61}",
        "{\\rtf1{\\fonttbl{\\f0 Symbol;}{\\f1 Arial;}}\\f1\\dbch\\af0 \\u61537?\\'61}",
        "{\\rtf1\\ansicpg932{\\fonttbl{\\f0\\fcharset128 Gothic;}}\\'82\\'a0\\'82}",
        // Letters kept in the Wingdings font are no signs of it either.
        "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Wingdings;}}\\f1 a\\u97?J\\'fc\\u61692?\\'01\\u1?}",
        "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Webdings;}}\\f1 a\\u97?J\\'fc\\u61692?\\'7f\\u1?}",
    };
    for (const QByteArray &rtf : cases) {
        const QByteArray once = writeRtf(readRtf(rtf));
        EXPECT_EQ(writeRtf(readRtf(once)).toStdString(), once.toStdString())
            << rtf.left(80).toStdString();
    }
}

TEST(RtfCodec, StaysLinearWithManyDistinctFormats) {
    // Every character in a format of its own: formats are interned by hash, not searched.
    RtfContent content;
    // Comparing each new format with all earlier ones would take about five thousand million
    // comparisons. No time is measured; such a slowdown would show in how long the test runs.
    constexpr int kFormats = 100000;
    for (int i = 0; i < kFormats; ++i) {
        // The size makes each format unique: names repeat after 50 and colours after 65536, but 2
        // + i never does.
        content.formats.push_back(fmt(QString::number(i % 50), 2 + i, false, false, false, false,
                                      qRgb(i % 256, i / 256 % 256, 7)));
        content.runs.push_back({QString(QChar(u'a' + i % 26)), i});
    }
    const RtfContent back = readRtf(writeRtf(content));
    // Neighbouring runs always differ in format, so none may be merged. The table must hold
    // exactly the formats in use, with no duplicate and no unused default left in it.
    EXPECT_EQ(back.runs.size(), std::size_t(kFormats));
    EXPECT_EQ(back.formats.size(), std::size_t(kFormats));
    EXPECT_EQ(back.plainText(), content.plainText());
}

TEST(RtfCodec, WrittenInPiecesIsTheSameBytes) {
    // Several megabytes in runs of a few formats, a picture among them: the pieces a sink
    // gets make the bytes writeRtf returns, the prefix first.
    RtfContent content;
    content.formats.push_back(fmt("Arial", 20, true, false, false, false, qRgb(1, 2, 3)));
    content.formats.push_back(fmt("", 0, false, true, false, false));
    RtfCharFormat picture;
    picture.picture = 0;
    content.formats.push_back(picture);
    content.pictures.push_back({RtfPicture::Kind::Png, 0, QByteArray(300000, 'p'), 4, 4});
    for (int i = 0; i < 60000; ++i)
        content.runs.push_back({i == 30000 ? QString(QChar(0xFFFC))
                                           : QStringLiteral("caf\u00e9 \u4f60 words {%1}\n").arg(i),
                                i == 30000 ? 2 : i % 2});
    const QByteArray prefix = "items\r\n";
    QByteArray pieces;
    int count = 0;
    writeRtf(content, prefix, [&](QByteArrayView piece) {
        pieces += piece;
        ++count;
        return true;
    });
    EXPECT_GT(count, 2);
    EXPECT_EQ(pieces, prefix + writeRtf(content));
    EXPECT_EQ(writeRtf(content, prefix), prefix + writeRtf(content));
}

TEST(RtfCodec, ManyColouredRunsCostFormatWorkInProportion) {
    // One word of one-letter runs, each in a colour of its own from a table as long: the
    // formats compared while they are interned (read, put into a document, read back from
    // it) and the formats the document keeps grow with the runs, not with their square.
    struct Work {
        std::int64_t comparisons;
        qsizetype documentFormats;
    };
    auto workFor = [](int runs) {
        QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;";
        for (int i = 0; i < runs; ++i)
            rtf += "\\red" + QByteArray::number(i % 256) + "\\green" +
                   QByteArray::number(i / 256 % 256) + "\\blue7;";
        rtf += "}\\pard\\f0 ";
        for (int i = 0; i < runs; ++i)
            rtf += "\\cf" + QByteArray::number(i + 1) + ' ' + char('a' + i % 26);
        rtf += "}";
        rtfFormatComparisons = 0;
        QTextDocument doc;
        QTextCursor cursor(&doc);
        insertRtf(cursor, rtf);
        const RtfContent back = contentFromDocument(doc, 0, doc.characterCount());
        EXPECT_EQ(back.runs.size(), std::size_t(runs));
        EXPECT_EQ(back.formats.size(), std::size_t(runs));
        return Work{rtfFormatComparisons, doc.allFormats().size()};
    };
    const Work small = workFor(3000), large = workFor(6000);
    // About one comparison for each format looked up.
    EXPECT_LE(small.comparisons, 4 * 3000);
    EXPECT_LE(large.comparisons, small.comparisons * 5 / 2);
    EXPECT_LE(small.documentFormats, 3000 + 16);
    EXPECT_LE(large.documentFormats, 6000 + 16);
}

TEST(RtfDocument, InsertsFormatsAsOneUndoStep) {
    QTextDocument doc;
    doc.setPlainText("Hello world");
    QTextCursor cursor(&doc);
    // Selects "world", positions 6 to 11, which the insertion has to replace.
    cursor.setPosition(6);
    cursor.setPosition(11, QTextCursor::KeepAnchor);
    const Runs runs = {{"Milk\n", fmt("Arial", 21, true, false, false, true, qRgb(1, 2, 3))},
                       {"Eggs", {}},
                       {" x", fmt("", 0, false, true, true)}};
    insertRtf(cursor, writeRtf(contentOf(runs)));
    EXPECT_EQ(doc.toPlainText(), "Hello Milk\nEggs x");

    // A cursor's charFormat() describes the character before it, so the cursor goes one past the
    // character asked for.
    auto formatAt = [&](int position) {
        QTextCursor c(&doc);
        c.setPosition(position + 1);
        return c.charFormat();
    };
    const QTextCharFormat milk = formatAt(6);
    EXPECT_EQ(fontNameOf(milk), "Arial");
    // 21 half points are 10.5 pt, so the size must not be rounded to whole points.
    EXPECT_DOUBLE_EQ(milk.fontPointSize(), 10.5);
    EXPECT_EQ(milk.fontWeight(), QFont::Bold);
    EXPECT_TRUE(milk.fontStrikeOut());
    EXPECT_FALSE(milk.fontItalic());
    EXPECT_EQ(milk.foreground().color().rgb(), qRgb(1, 2, 3));
    // The line break belongs to the Arial run, and its format goes to the block it opens, even
    // though that block's text has a default format.
    EXPECT_EQ(fontNameOf(doc.findBlockByNumber(1).charFormat()), "Arial");
    const QTextCharFormat eggs = formatAt(11);
    EXPECT_EQ(eggs.fontWeight(), QFont::Normal);
    // With no colour in the RTF the brush stays unset, so the text is drawn in the widget's own
    // text colour and not in a fixed black.
    EXPECT_EQ(eggs.foreground().style(), Qt::NoBrush);
    const QTextCharFormat x = formatAt(16);
    EXPECT_TRUE(x.fontItalic());
    EXPECT_TRUE(x.fontUnderline());

    // An empty RTF content inserts nothing but still replaces the selection.
    doc.undo();
    // A single undo takes back both the removal of "world" and all the inserted runs, so insertRtf
    // must do its work in one edit block.
    EXPECT_EQ(doc.toPlainText(), "Hello world");
    cursor.setPosition(0);
    cursor.setPosition(6, QTextCursor::KeepAnchor);
    insertRtf(cursor, kDesignTime);
    EXPECT_EQ(doc.toPlainText(), "world");
}

TEST(RtfDocument, RoundTripsThroughADocument) {
    // Empty paragraphs at the start, in the middle and at the end have no characters to carry a
    // format. Theirs must survive in the blocks, and the last one has a size of its own, 30.
    const Runs runs = {{"\n", fmt("Arial", 20, true)},
                       {"Bold red ", fmt("Arial", 20, true, false, false, false, qRgb(200, 0, 0))},
                       {"italic\n\n", fmt("Courier New", 17, false, true)},
                       {QString::fromUtf8("under \xe2\x82\xac\xf0\x9f\x98\x80\t"),
                        fmt("Arial", 9, false, false, true)},
                       {"\nstruck", fmt("MS Sans Serif", 17, false, false, false, true)},
                       {"\n", fmt("MS Sans Serif", 30)}};
    const QByteArray rtf = writeRtf(contentOf(runs));
    QTextDocument doc;
    QTextCursor cursor(&doc);
    insertRtf(cursor, rtf);
    // characterCount() includes the document's final paragraph separator, which must not come back
    // as an extra line break.
    EXPECT_EQ(runsOf(contentFromDocument(doc, 0, doc.characterCount())), runsOf(contentOf(runs)));
    // A range reaching beyond the document at both ends is cut to its limits and gives the same
    // bytes as the whole.
    EXPECT_EQ(rtfFromDocument(doc, -5, 1 << 30), rtf);
    QTextDocument copy;
    QTextCursor copyCursor(&copy);
    insertRtf(copyCursor, rtfFromDocument(doc, 0, doc.characterCount()));
    EXPECT_EQ(rtfFromDocument(copy, 0, copy.characterCount()), rtf);
}

TEST(RtfDocument, DrawsFontsThatAreNotInstalledInTheFamilyTheToolkitWould) {
    // The family Qt itself draws a name in, without the foundry it may add.
    auto drawnBy = [](const QString &name, bool italic) {
        QFont font(name);
        font.setItalic(italic);
        return QFontInfo(font).family().section(QStringLiteral(" ["), 0, 0);
    };
    const Runs runs = {{"installed ", fmt("DejaVu Sans", 20)},
                       {"alias ", fmt("Times New Roman", 20)},
                       {"alias italic ", fmt("Courier New", 20, false, true)},
                       {"missing ", fmt("No Such Font 7", 20)},
                       {"symbols", fmt("Symbol", 20)}};
    QTextDocument doc;
    QTextCursor cursor(&doc);
    insertRtf(cursor, writeRtf(contentOf(runs)));
    for (QTextBlock::iterator it = doc.begin().begin(); !it.atEnd(); ++it) {
        const QTextCharFormat f = it.fragment().charFormat();
        const QString name = fontNameOf(f);
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(f.fontFamilies().toStringList(), QStringList{drawnBy(name, f.fontItalic())});
    }
    EXPECT_EQ(doc.begin().begin().fragment().charFormat().fontFamilies().toStringList(),
              QStringList{"DejaVu Sans"});
    EXPECT_EQ(runsOf(contentFromDocument(doc, 0, doc.characterCount())), runsOf(contentOf(runs)));

    // The document's own font is drawn as the toolkit draws that font, whatever the name.
    QTextDocument own;
    own.setDefaultFont(QFont(QStringLiteral("No Such Font 7")));
    QTextCursor ownCursor(&own);
    insertRtf(ownCursor, writeRtf(contentOf(runs)));
    QStringList families;
    for (QTextBlock::iterator it = own.begin().begin(); !it.atEnd(); ++it)
        families << it.fragment().charFormat().fontFamilies().toStringList().value(0);
    EXPECT_EQ(families[3], QStringLiteral("No Such Font 7"));
    EXPECT_EQ(families[1], drawnBy(QStringLiteral("Times New Roman"), false));

    // Thousands of names that are not installed share the engines of a few families.
    RtfContent many;
    QSet<QString> drawn;
    for (int i = 0; i < 2000; ++i) {
        many.formats.push_back(fmt(QStringLiteral("Font %1").arg(i), 20));
        many.runs.push_back({QStringLiteral("a "), i});
    }
    QTextDocument big;
    QTextCursor end(&big);
    insertRtfContent(end, many);
    for (QTextBlock::iterator it = big.begin().begin(); !it.atEnd(); ++it)
        drawn.insert(it.fragment().charFormat().fontFamilies().toStringList().value(0));
    EXPECT_LE(drawn.size(), 2);
    EXPECT_EQ(runsOf(contentFromDocument(big, 0, big.characterCount())), runsOf(many));
}

// The whole document read in one walk: text typed into the middle later (kept elsewhere in
// the toolkit's buffer), a soft line break, and a paragraph whose mark has a format of its
// own; the runs have the document's text and formats in order.
TEST(RtfDocument, TakesTheWholeDocumentInOrder) {
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextCharFormat bold, italic, plain;
    bold.setFontWeight(QFont::Bold);
    italic.setFontItalic(true);
    cursor.insertText("ab", bold);
    cursor.insertBlock(QTextBlockFormat(), italic);
    cursor.insertText(QString("cd") + QChar(QChar::LineSeparator) + "ef");
    cursor.setPosition(1);
    cursor.insertText("X", plain);
    RtfCharFormat b, i;
    b.bold = true;
    i.italic = true;
    const RtfContent whole = contentFromDocument(doc, 0, doc.characterCount());
    EXPECT_EQ(runsOf(whole), (Runs{{"a", b}, {"X", {}}, {"b", b}, {"\ncd\nef", i}}));
    EXPECT_EQ(whole.paragraphs.size(), 0u);
}

TEST(RtfDocument, TakesARangeOfTheDocument) {
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    // Positions in the finished document: "one two" is 0 to 6, the block break 7, "three" 8 to 12,
    // the line separator 13, "fo" 14 and 15, the no-break space 16 and "ur" 17 and 18.
    cursor.insertText("one two", bold);
    cursor.insertBlock();
    cursor.insertText(QString("three") + QChar(QChar::LineSeparator) + "fo" + QChar(QChar::Nbsp) +
                      "ur");
    const RtfContent part = contentFromDocument(doc, 4, 17);
    // The range starts at 4 and stops before 17, so it ends with the no-break space, which stays
    // as it is. The block break and the line separator both become a line break.
    EXPECT_EQ(part.plainText(), QString("two\nthree\nfo") + QChar(QChar::Nbsp));
    ASSERT_FALSE(part.runs.empty());
    EXPECT_TRUE(part.formats.at(part.runs.front().format).bold);
    // The document set no font or size for this text, so they stay empty and 0 and are not filled
    // in from the document's default font.
    EXPECT_EQ(part.formats.at(part.runs.front().format).fontName, QString());
    EXPECT_EQ(part.formats.at(part.runs.front().format).halfPoints, 0);
    EXPECT_EQ(contentFromDocument(doc, 3, 3).plainText(), QString());
    // A start past the end, or an end before the start, gives empty content and no failure.
    EXPECT_EQ(contentFromDocument(doc, 50, 2).plainText(), QString());
    EXPECT_EQ(rtfFromDocument(QTextDocument(), 0, 10), kDesignTime);
}
