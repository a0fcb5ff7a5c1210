// What notes bring in beyond text and fonts: each case is a small RTF in the forms word
// processors old and new write, read into a document, written, and read again; the same
// check holds on the document both times, and the second writing is the first.
#include "platform/rtf/RtfDocument.h"
#include "platform/rtf/RtfFieldText.h"
#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfTables.h"
#include "platform/rtf/RtfWriter.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>
#include <QTextTable>
#include <functional>
#include <gtest/gtest.h>

namespace {
// Carries one note through the whole round trip in its constructor: the RTF is inserted into an
// empty document, the content is taken back out of that document, and that content is written as
// RTF again. Tests compare at each stage: `doc` for what is shown, `content` for what is
// remembered beyond the shown form, and `written` for the bytes. Feeding `written` to another
// Loaded gives the second pass.
struct Loaded {
    QTextDocument doc;
    RtfContent content; // as the document gives it back
    QByteArray written;
    explicit Loaded(const QByteArray &rtf) {
        QTextCursor c(&doc);
        insertRtf(c, rtf);
        // characterCount counts the separator that ends the last paragraph, so an empty document
        // has a count of 1. Taking one off gives the last cursor position, and the range 0 to that
        // position covers the whole text without that closing separator.
        content = contentFromDocument(doc, 0, doc.characterCount() - 1);
        written = writeRtf(content);
    }
};

// The character format at the first character of `text` in the document.
QTextCharFormat formatAt(const QTextDocument &doc, const QString &text) {
    // Finds the first match, so the searched text must be distinctive within the case. toPlainText
    // has one character for each position of the document, frame bounds included, which lets the
    // index serve as a cursor position.
    const int at = doc.toPlainText().indexOf(text);
    EXPECT_GE(at, 0) << text.toStdString();
    QTextCursor c(const_cast<QTextDocument *>(&doc));
    // A cursor reports the format of the character before it, so it has to stand one past the
    // character asked about. For a match at 0 it is placed at 1; at 0 it would have no character
    // before it.
    c.setPosition(at + 1);
    return c.charFormat();
}

// For checks that need the paragraph itself, its list or its position. The match is again the
// first one in the document, and unlike formatAt it leaves a missing text for the caller's own
// checks to notice.
QTextBlock blockAt(const QTextDocument &doc, const QString &text) {
    return doc.findBlock(doc.toPlainText().indexOf(text));
}

// Gives alignment, margins, tabs and direction as the document holds them, that is in pixels.
// Lengths kept in the RTF's own units are looked up in `content` instead.
QTextBlockFormat blockOf(const QTextDocument &doc, const QString &text) {
    return doc.findBlock(doc.toPlainText().indexOf(text)).blockFormat();
}

// The run whose text contains `text`.
const RtfCharFormat &runFormat(const RtfContent &c, const QString &text) {
    // Searches run by run, so a text split between two runs is not found; ask for a piece that has
    // one format throughout. The returned reference points into `c.formats` and lives no longer
    // than the content given.
    for (const RtfRun &run : c.runs)
        if (run.text.contains(text)) return c.formats.at(std::size_t(run.format));
    // Records the failure without leaving the test. The static default format below gives the
    // reference something to point to after the call, so the caller's comparisons still run.
    ADD_FAILURE() << "no run with " << text.toStdString();
    static const RtfCharFormat none;
    return none;
}

// The table that holds the first character of `text`, the innermost one.
QTextTable *tableAt(const QTextDocument &doc, const QString &text) {
    // The message carries the searched text, as the callers compare several tables in one case and
    // the helper's own line would not tell them apart.
    const int at = doc.toPlainText().indexOf(text);
    EXPECT_GE(at, 0) << text.toStdString();
    // currentTable gives the innermost table around the block, and null outside any table. The
    // checks use both answers: null shows that a paragraph stayed out of a table.
    return QTextCursor(doc.findBlock(at)).currentTable();
}

// A cell's text, paragraphs separated by '|'; a table in it stands as its own text.
QString cellText(QTextTable *table, int row, int column) {
    // Selects from the cell's first to its last position. A selection marks paragraph ends with
    // U+2029, which becomes '|': the cell written as `one\par more\cell` reads as "one|more". Row
    // and column are those of the grid, so a merged cell answers for each place it covers.
    const QTextTableCell cell = table->cellAt(row, column);
    QTextCursor c = cell.firstCursorPosition();
    c.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
    QString text = c.selectedText().replace(QChar::ParagraphSeparator, u'|');
    text.remove(QChar(0xFDD0)).remove(QChar(0xFDD1)); // a table's bounds
    return text;
}

// Width and height differ, so exchanging them would show. The 2 by 3 pixels agree with the
// `\picw2\pich3` of the case that uses these bytes, and the same bytes are expected back from the
// content.
QByteArray tinyPng() {
    QImage image(2, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Larger than the PNG because it is also painted and searched for red. 20 by 30 pixels is the size
// its case asks for with `\picwgoal300\pichgoal450`, at 15 twips to the pixel.
QByteArray tinyJpeg() {
    QImage image(20, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

// Whether the document, painted, shows a red pixel: a picture drawn, not a box.
bool paintsRed(const QTextDocument &doc) {
    // An image without width or height cannot be painted on, so the size is raised to at least 1
    // by 1; an empty document then simply yields a white page.
    QImage page(doc.size().toSize().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    const_cast<QTextDocument &>(doc).drawContents(&painter);
    // Ends the painting before the pixels are read, so that everything drawn has reached the
    // image.
    painter.end();
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            // Bounds rather than pure red, since JPEG is lossy and gives back colours a little off
            // the 255, 0, 0 that went in.
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60) return true;
        }
    return false;
}

// One input and what must hold of it. The check is run on the first reading and again on the
// reading of what was written, so it may expect only things true of both: a word found in the
// input alone, which the writer puts differently, must not be asked for in `written`.
struct Case {
    const char *what;
    QByteArray rtf;
    std::function<void(const Loaded &)> check;
};
} // namespace

// Adding a case means adding an entry to the table; the loop at the end does the two passes.
// Lengths in the checks follow from 1440 twips and 96 pixels to the inch, so 15 twips make one
// pixel.
TEST(RtfContent, ShowsAndKeepsWhatNotesBringIn) {
    // Made once and used twice: as hex in the case's RTF and, captured by copy in its lambda, as
    // the bytes expected back.
    const QByteArray png = tinyPng();
    const QByteArray jpeg = tinyJpeg();
    const Case cases[] = {
        {"superscript and subscript, as switches and as text raised or lowered by a length",
         "{\\rtf1 x{\\super 2} H{\\sub 2}O 10\\up6 3\\up0  a\\dn4 i\\dn0  e\\nosupersub f"
         "\\up 5\\super 7\\up4 8\\dn2 9\\up0  g}",
         [](const Loaded &l) {
             // The text reads "x2 H2O 103 ai ef5789 g", with two 2s. Searching "2 H" lands on the
             // raised one and "2O" on the lowered one, where a plain "2" would find the first both
             // times.
             EXPECT_EQ(formatAt(l.doc, "2 H").verticalAlignment(),
                       QTextCharFormat::AlignSuperScript);
             EXPECT_EQ(formatAt(l.doc, "2O").verticalAlignment(), QTextCharFormat::AlignSubScript);
             EXPECT_EQ(formatAt(l.doc, "3").verticalAlignment(), QTextCharFormat::AlignSuperScript);
             EXPECT_EQ(formatAt(l.doc, "i").verticalAlignment(), QTextCharFormat::AlignSubScript);
             EXPECT_EQ(formatAt(l.doc, "f").verticalAlignment(), QTextCharFormat::AlignNormal);
             EXPECT_TRUE(l.written.contains("\\super 2") && l.written.contains("\\sub 2"));
             // The length is kept and written as read; the shown text is superscript.
             EXPECT_EQ(formatAt(l.doc, "8").verticalAlignment(), QTextCharFormat::AlignSuperScript);
             const struct {
                 const char *text;
                 RtfVertical vertical;
                 int offset;
             } kRaised[] = {{"3", RtfVertical::Super, 6},   {"i", RtfVertical::Sub, 4},
                            {"5", RtfVertical::Super, 6},   {"7", RtfVertical::Super, 0},
                            {"8", RtfVertical::Super, 4},   {"9", RtfVertical::Sub, 2},
                            {"g", RtfVertical::Baseline, 0}};
             for (const auto &r : kRaised) {
                 EXPECT_EQ(runFormat(l.content, r.text).vertical, r.vertical) << r.text;
                 EXPECT_EQ(runFormat(l.content, r.text).verticalOffset, r.offset) << r.text;
             }
             for (const char *w : {"\\up6 3", "\\dn4 i", "\\up6 5", "\\up0\\super 7", "\\up4 8",
                                   "\\up0\\dn2 9", "\\dn0  g"})
                 EXPECT_TRUE(l.written.contains(w)) << w;
         }},
        {"capitals and small capitals", "{\\rtf1 {\\caps all} {\\scaps small}\\caps0  none}",
         [](const Loaded &l) {
             // The search for "all" in small letters succeeds because capitals are a format here:
             // the characters in the document stay as they were typed.
             EXPECT_EQ(formatAt(l.doc, "all").fontCapitalization(), QFont::AllUppercase);
             EXPECT_EQ(formatAt(l.doc, "small").fontCapitalization(), QFont::SmallCaps);
             EXPECT_EQ(formatAt(l.doc, "none").fontCapitalization(), QFont::MixedCase);
         }},
        {"underline kinds: drawn as the nearest line, written as read",
         "{\\rtf1 {\\uldb double} {\\uld dots} {\\ulwave wave} {\\ul single}\\ulnone  none}",
         [](const Loaded &l) {
             // Qt has no double underline among its styles, so the document shows a single one.
             // That it was double can be seen only in the content, which is why the kind is
             // checked there below.
             EXPECT_EQ(formatAt(l.doc, "double").underlineStyle(),
                       QTextCharFormat::SingleUnderline);
             EXPECT_EQ(formatAt(l.doc, "dots").underlineStyle(), QTextCharFormat::DotLine);
             EXPECT_EQ(formatAt(l.doc, "wave").underlineStyle(), QTextCharFormat::WaveUnderline);
             EXPECT_EQ(runFormat(l.content, "double").underlineKind, RtfUnderline::Double);
             EXPECT_FALSE(runFormat(l.content, "none").underline);
             for (const char *w : {"\\uldb double", "\\uld dots", "\\ulwave wave", "\\ul single"})
                 EXPECT_TRUE(l.written.contains(w)) << w;
         }},
        {"highlight, shading and background colour, from the colour table",
         "{\\rtf1{\\colortbl;\\red255\\green255\\blue0;\\red0\\green255\\blue255;}"
         "{\\highlight1 marked} {\\chshdng0\\chcfpat0\\chcbpat2 shaded} {\\cb1 back} plain}",
         [](const Loaded &l) {
             // The colour table starts with an empty entry, index 0, so `\highlight1` is the
             // yellow that comes first after it and `\chcbpat2` the second, 0, 255, 255. Three
             // different control words all end as the same property of the document, the
             // background.
             EXPECT_EQ(formatAt(l.doc, "marked").background().color(), QColor(255, 255, 0));
             EXPECT_EQ(formatAt(l.doc, "shaded").background().color(), QColor(0, 255, 255));
             EXPECT_EQ(formatAt(l.doc, "back").background().color(), QColor(255, 255, 0));
             // Each colour is set within a group and ends with it, so text after the groups must
             // have no brush, not a white one.
             EXPECT_EQ(formatAt(l.doc, "plain").background().style(), Qt::NoBrush);
         }},
        {"hidden text: not shown, kept; a hidden paragraph mark joins its paragraph to the next "
         "one, not where it ends a cell, which is hidden again when written",
         "{\\rtf1 \\pard\\qc see{\\v secret\\par two} more\\par\\pard\\qr{\\v "
         "heading\\par}\\pard\\qc "
         "body\\par\\trowd\\cellx1000\\cellx2000\\pard\\intbl a{\\v b\\cell}\\pard\\intbl c\\cell"
         "\\row\\pard end{\\v{\\pict\\pngblip 89504e47}}\\par}",
         [](const Loaded &l) {
             // Hidden text leaves one object character where it stood. "secret", the paragraph
             // mark and "two" were hidden together, so a single object joins "see" and " more"
             // into one paragraph.
             const QString object(QChar::ObjectReplacementCharacter);
             // A picture in hidden text is a picture.
             EXPECT_EQ(l.content.pictures.size(), 1u);
             EXPECT_TRUE(l.doc.lastBlock().text().endsWith(object));
             EXPECT_EQ(l.doc.findBlockByNumber(0).text(), "see" + object + " more");
             EXPECT_EQ(l.doc.findBlockByNumber(1).text(), object + "body");
             // The joined paragraph is shown with the layout of the paragraph it starts with:
             // "heading" was set to the right, and "body", though centred, is shown there with it.
             EXPECT_TRUE(l.doc.findBlockByNumber(1).blockFormat().alignment() & Qt::AlignRight);
             // "secret" has a c as well, but it is not in the shown text, so the first match is
             // the second cell's.
             const QTextBlock c = l.doc.findBlock(l.doc.toPlainText().indexOf("c"));
             // ASSERT needs a function without a return value and returns from this lambda alone.
             // The test goes on with the second pass and the remaining cases.
             ASSERT_TRUE(QTextCursor(c).currentTable());
             // The hidden `\cell` must still divide the row: were it joined like a hidden
             // paragraph mark, "c" would be in column 0.
             EXPECT_EQ(QTextCursor(c).currentTable()->cellAt(c.position()).column(), 1);
             // The content has the hidden text in its place, and the ends of cells count as
             // paragraph ends, so "ab" and "c" are paragraphs of their own. The indices used below
             // follow this text: 0 is "seesecret", 1 "two more", 2 "heading", 3 "body".
             EXPECT_TRUE(
                 l.content.plainText().startsWith("seesecret\ntwo more\nheading\nbody\nab\nc"));
             EXPECT_TRUE(runFormat(l.content, "secret").hidden);
             EXPECT_FALSE(runFormat(l.content, "more").hidden);
             // The paragraph the mark ends and the one it begins keep their own layouts.
             EXPECT_EQ(l.content.paragraphFormat(0)->align, RtfAlign::Center);
             EXPECT_EQ(l.content.paragraphFormat(1)->align, RtfAlign::Center);
             EXPECT_EQ(l.content.paragraphFormat(2)->align, RtfAlign::Right);
             EXPECT_EQ(l.content.paragraphFormat(3)->align, RtfAlign::Center);
             EXPECT_TRUE(l.written.contains("\\v secret\r\n\\par two"));
             EXPECT_TRUE(l.written.contains("\\v heading\r\n\\par \\pard\\qc"));
             // The hidden state is still on when the cell ends, so the next cell has to turn it
             // off with `\v0` before its text, or "c" would be hidden on the next reading.
             EXPECT_TRUE(l.written.contains("a\\v b\\cell\r\n\\pard\\intbl\\v0 c\\cell"))
                 << l.written.toStdString();
             // Text typed at the end of that cell is not hidden.
             QTextDocument doc;
             QTextCursor in(&doc);
             insertRtf(in, l.written);
             // Two positions past the block's start: one for "a" and one for the object that
             // stands for the hidden "b". That is the end of the cell, where typed text might take
             // over the hidden format next to it.
             in.setPosition(blockAt(doc, "a").position() + 2);
             in.insertText(QStringLiteral("typed"));
             const RtfContent typed = contentFromDocument(doc, 0, doc.characterCount() - 1);
             EXPECT_FALSE(runFormat(typed, "typed").hidden);
             // The typed text is written plain, but the cell's mark keeps its own hidden state,
             // which is turned on again just before `\cell`.
             EXPECT_TRUE(writeRtf(typed).contains("typed\\v \\cell"));
         }},
        {"an object's result is shown, its data is not",
         "{\\rtf1 a {\\object\\objemb{\\*\\objclass Equation.3}{\\*\\objdata 0102ff}"
         "{\\result {\\b shown}}} b}",
         [](const Loaded &l) { EXPECT_EQ(l.doc.toPlainText(), "a shown b"); }},
        {"paragraph alignment, indents, spacing and tab stops; \\pard resets them",
         "{\\rtf1 \\pard\\qc centred\\par\\pard\\qj\\li720\\ri360\\fi-360\\sb120\\sa240 indented"
         "\\par\\pard\\tx1440\\tqr\\tx4320\\tqc\\tx5000 tabs\\par\\pard\\ql plain\\par}",
         [](const Loaded &l) {
             EXPECT_EQ(blockOf(l.doc, "centred").alignment(), Qt::AlignHCenter);
             // The lengths are divided by 15: 720 twips give a margin of 48 pixels, 360 give 24,
             // 120 give 8 and 240 give 16. The first line's indent is relative to the left margin
             // and may be negative, so -360 gives -24.
             const QTextBlockFormat b = blockOf(l.doc, "indented");
             EXPECT_EQ(b.alignment(), Qt::AlignJustify);
             EXPECT_DOUBLE_EQ(b.leftMargin(), 48);
             EXPECT_DOUBLE_EQ(b.rightMargin(), 24);
             EXPECT_DOUBLE_EQ(b.textIndent(), -24);
             EXPECT_DOUBLE_EQ(b.topMargin(), 8);
             EXPECT_DOUBLE_EQ(b.bottomMargin(), 16);
             const QList<QTextOption::Tab> tabs = blockOf(l.doc, "tabs").tabPositions();
             // Must hold before the tabs are indexed below.
             ASSERT_EQ(tabs.size(), 3);
             EXPECT_DOUBLE_EQ(tabs[0].position, 96);
             // `\tqr` and `\tqc` come before the `\tx` they belong to and apply to that one alone:
             // the first stop keeps the default kind, the second is a right tab, the third a
             // centred one.
             EXPECT_EQ(tabs[1].type, QTextOption::RightTab);
             EXPECT_EQ(tabs[2].type, QTextOption::CenterTab);
             // Left is what a paragraph has when nothing is said, so `\ql` after `\pard` sets no
             // property. Anything left over from the paragraphs before would be counted here.
             EXPECT_EQ(blockOf(l.doc, "plain").properties().size(), 0);
             EXPECT_TRUE(l.written.contains("\\pard\\qj\\li720\\ri360\\fi-360\\sb120\\sa240"));
             EXPECT_TRUE(l.written.contains("\\pard\\tx1440\\tqr\\tx4320\\tqc\\tx5000"));
         }},
        {"an empty last paragraph keeps its own format",
         "{\\rtf1 \\pard\\qc centred\\par\\pard\\par}",
         [](const Loaded &l) {
             // The last `\par` ends the empty second paragraph and does not begin a third. The
             // alignment of "centred" must not spread into that empty block, which has no text to
             // show the mistake.
             EXPECT_EQ(l.doc.blockCount(), 2);
             EXPECT_FALSE(l.doc.lastBlock().blockFormat().hasProperty(QTextFormat::BlockAlignment));
         }},
        {"a right-to-left paragraph that starts with a Latin word",
         "{\\rtf1 \\pard\\rtlpar\\qr Note \\u1575?\\u1604?\\u1593?\\u1585?\\u1576?\\u1610?\\u1577?"
         "\\par\\pard\\ltrpar left\\par}",
         [](const Loaded &l) {
             const QTextBlockFormat rtl = blockOf(l.doc, "Note");
             EXPECT_EQ(rtl.layoutDirection(), Qt::RightToLeft);
             EXPECT_TRUE(rtl.alignment() & Qt::AlignRight);
             EXPECT_NE(blockOf(l.doc, "left").layoutDirection(), Qt::RightToLeft);
             EXPECT_TRUE(l.written.contains("\\pard\\rtlpar\\qr"));
         }},
        {"lists of the list table: numbers and bullets by level, the item texts not shown twice",
         "{\\rtf1{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0\\levelstartat1"
         "{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}{\\listlevel\\levelnfc4"
         "{\\leveltext\\'02\\'01.;}{\\levelnumbers\\'01;}}{\\listname ;}\\listid10}"
         "{\\list{\\listlevel\\levelnfc23{\\leveltext\\'01\\u-3913 ?;}}\\listid20}}"
         "{\\*\\listoverridetable{\\listoverride\\listid10\\listoverridecount0\\ls1}"
         "{\\listoverride\\listid20\\listoverridecount0\\ls2}}\r\n"
         "{\\listtext 1.\\tab}\\pard\\fi-360\\li720\\ls1 one\\par"
         "{\\listtext a.\\tab}\\pard\\fi-360\\li1440\\ls1\\ilvl1 sub\\par"
         "{\\listtext\\tab}\\pard\\ls1\\ilvl0 two\\par\\pard plain\\par"
         "{\\listtext \\'b7\\tab}\\pard\\ls2 dot\\par}",
         [](const Loaded &l) {
             // The numbers in the `\listtext` groups are for readers without lists. They are
             // skipped here, as the lists number the items themselves and each number would
             // otherwise appear twice.
             EXPECT_EQ(l.doc.toPlainText(), "one\nsub\ntwo\nplain\ndot");
             QTextList *one = l.doc.findBlockByNumber(0).textList();
             QTextList *sub = l.doc.findBlockByNumber(1).textList();
             ASSERT_TRUE(one && sub);
             EXPECT_EQ(one->format().style(), QTextListFormat::ListDecimal);
             EXPECT_EQ(sub->format().style(), QTextListFormat::ListLowerAlpha);
             // `\ilvl` counts levels from 0 and Qt's indent from 1, so level 1 has indent 2.
             EXPECT_EQ(sub->format().indent(), 2);
             // "two" goes back to level 0 after the sub-item and must find the list "one" began,
             // not start a new one. itemNumber counts from 0 and the sub-item belongs to another
             // list, so "two" is item 1.
             EXPECT_EQ(l.doc.findBlockByNumber(2).textList(), one);
             EXPECT_EQ(one->itemNumber(l.doc.findBlockByNumber(2)), 1);
             EXPECT_EQ(l.doc.findBlockByNumber(3).textList(), nullptr);
             QTextList *dot = l.doc.findBlockByNumber(4).textList();
             ASSERT_TRUE(dot);
             EXPECT_EQ(dot->format().style(), QTextListFormat::ListDisc);
             // Written in the older way, with each item's number for readers without lists.
             EXPECT_TRUE(l.written.contains("\\pard{\\pntext 2.\\tab}{\\*\\pn\\pnlvlbody"));
             EXPECT_TRUE(l.written.contains("{\\pntext a.\\tab}"));
             EXPECT_TRUE(l.written.contains("{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt"));
         }},
        {"lists numbered paragraph by paragraph, as older writers write them",
         "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}"
         "{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}"
         "\\fi-720\\li720 apple\\par{\\pntext\\f1\\'B7\\tab}pear\\par"
         "\\pard{\\pntext\\f0 i.\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart1\\pnlcrm"
         "{\\pntxta.}}\\fi-360\\li720 first\\par{\\pntext\\f0 ii.\\tab}second\\par"
         "\\pard{\\pntext 1.\\tab}kept\\par}",
         [](const Loaded &l) {
             // "pear" has an item text but no `\pn` group of its own; with no `\pard` between, the
             // numbering set at "apple" still applies. "kept" follows a `\pard` and has no `\pn`
             // group, so it is in no list and its "1." and tab are ordinary text that must not be
             // lost.
             EXPECT_EQ(l.doc.toPlainText(), "apple\npear\nfirst\nsecond\n1.\tkept");
             QTextList *fruit = l.doc.findBlockByNumber(0).textList();
             QTextList *roman = l.doc.findBlockByNumber(2).textList();
             ASSERT_TRUE(fruit && roman);
             // Consecutive items share one list object, which is what makes the numbers run on.
             // The Roman items after `\pard` form a list of another kind.
             EXPECT_EQ(l.doc.findBlockByNumber(1).textList(), fruit);
             EXPECT_EQ(fruit->format().style(), QTextListFormat::ListDisc);
             EXPECT_EQ(roman->format().style(), QTextListFormat::ListLowerRoman);
             EXPECT_EQ(l.doc.findBlockByNumber(3).textList(), roman);
             EXPECT_EQ(l.doc.findBlockByNumber(4).textList(), nullptr);
             EXPECT_TRUE(l.written.contains("{\\pntext ii.\\tab}"));
         }},
        {"lists numbered paragraph by paragraph with blank item texts",
         "{\\rtf1 \\pard{\\pntext\\tab}{\\*\\pn\\pnlvlbody\\pnindent0\\pnstart1\\pndec"
         "{\\pntxta.}}\\fi-360\\li720 one\\par{\\pntext\\tab}two\\par\\pard after\\par}",
         [](const Loaded &l) {
             // The item texts hold a tab and nothing else. Neither that tab nor a missing number
             // may reach the text.
             EXPECT_EQ(l.doc.toPlainText(), "one\ntwo\nafter");
             QTextList *list = l.doc.findBlockByNumber(0).textList();
             ASSERT_TRUE(list);
             EXPECT_EQ(list->format().style(), QTextListFormat::ListDecimal);
             EXPECT_EQ(l.doc.findBlockByNumber(1).textList(), list);
             // The number comes from the item's place in the list, start 1 plus 1 for the second,
             // and not from the blank item text. The writer then fills it in, as the last check of
             // this case shows.
             EXPECT_EQ(list->itemText(l.doc.findBlockByNumber(1)), "2.");
             EXPECT_EQ(l.doc.findBlockByNumber(2).textList(), nullptr);
             EXPECT_TRUE(l.written.contains("{\\pntext 2.\\tab}"));
         }},
        {"lists' first numbers, and two lists of one kind side by side stay two lists",
         "{\\rtf1{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0\\levelstartat3"
         "{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}\\listid10}}{\\*\\listoverridetable"
         "{\\listoverride\\listid10\\listoverridecount0\\ls1}{\\listoverride\\listid10"
         "\\listoverridecount1{\\lfolevel\\listoverridestartat\\levelstartat7}\\ls2}}\r\n"
         "\\pard\\ls1 three\\par\\pard\\ls1 four\\par\\pard\\ls2 seven\\par\\pard\\ls2 eight\\par"
         "\\pard plain\\par\\pard{\\pntext 5.\\tab}{\\*\\pn\\pnlvlbody\\pnindent0\\pnstart5\\pndec"
         "{\\pntxta.}}\\fi-360\\li720 five\\par{\\pntext 6.\\tab}six\\par}",
         [](const Loaded &l) {
             EXPECT_EQ(l.doc.toPlainText(), "three\nfour\nseven\neight\nplain\nfive\nsix");
             // Short for the list of the paragraph with that number, null where there is none.
             auto listOf = [&](int block) { return l.doc.findBlockByNumber(block).textList(); };
             ASSERT_TRUE(listOf(0) && listOf(2) && listOf(5));
             EXPECT_EQ(listOf(1), listOf(0));
             EXPECT_EQ(listOf(3), listOf(2));
             // Both come from the same list of the table, with the same style, and follow each
             // other directly. The second override's new start, 7, is what sets them apart; joined
             // into one, "seven" would be numbered 5.
             EXPECT_NE(listOf(2), listOf(0));
             EXPECT_EQ(listOf(6), listOf(5));
             // By paragraph: the list table's start of 3, the override's 7, and the 5 from
             // `\pnstart5`. Entry 4 belongs to "plain", which is in no list, and the loop leaves
             // it out.
             const int starts[] = {3, 3, 7, 7, 1, 5, 5};
             for (int i = 0; i < 7; ++i)
                 if (i != 4)
                     EXPECT_EQ(l.content.paragraphFormat(std::size_t(i))->listStart, starts[i]);
             // Start plus place in the list: 3 and 4, then 7 and 8, then 5 and 6.
             for (const char *number :
                  {"{\\pntext 3.\\tab}", "{\\pntext 4.\\tab}", "{\\pntext 7.\\tab}",
                   "{\\pntext 8.\\tab}", "{\\pntext 5.\\tab}", "{\\pntext 6.\\tab}"})
                 EXPECT_TRUE(l.written.contains(number)) << number;
             EXPECT_TRUE(l.written.contains("\\pnstart7\\pndec{\\pntxta.}}\\fi-360\\li720\\ls2"));
             // The third list came without a list table. Its start is nevertheless written in the
             // table's form as well, so readers of either form begin at 5.
             EXPECT_TRUE(l.written.contains("\\levelstartat5"));
         }},
        {"a table of two rows, a cell of two paragraphs, its columns' widths; no borders given, "
         "none drawn",
         "{\\rtf1 before\\par\\trowd\\trgaph108\\cellx2000\\cellx5000\\pard\\intbl one\\par "
         "more\\cell\\pard\\intbl two\\cell\\row\\trowd\\cellx2000\\cellx5000\\pard\\intbl "
         "three\\cell\\pard\\intbl four\\cell\\row\\pard after\\par}",
         [](const Loaded &l) {
             QTextTable *table = tableAt(l.doc, "one");
             ASSERT_TRUE(table);
             EXPECT_EQ(table->rows(), 2);
             EXPECT_EQ(table->columns(), 2);
             EXPECT_EQ(cellText(table, 0, 0), "one|more");
             EXPECT_EQ(cellText(table, 0, 1), "two");
             EXPECT_EQ(cellText(table, 1, 0), "three");
             EXPECT_EQ(cellText(table, 1, 1), "four");
             EXPECT_FALSE(tableAt(l.doc, "before"));
             EXPECT_FALSE(QTextCursor(l.doc.lastBlock()).currentTable());
             const QList<QTextLength> widths = table->format().columnWidthConstraints();
             // The widths are indexed next, so their number has to be certain.
             ASSERT_EQ(widths.size(), 2);
             // `\cellx` gives the right edge of a cell, measured from the row's start, not its
             // width. The edges 2000 and 5000 therefore make columns of 2000 and 3000 twips, the
             // second being 200 pixels.
             EXPECT_EQ(widths[0], QTextLength(QTextLength::FixedLength, 2000 / 15.0));
             EXPECT_EQ(widths[1], QTextLength(QTextLength::FixedLength, 3000 / 15.0));
             EXPECT_EQ(table->format().border(), 0);
             // The second row was given without `\trgaph` and is written like the first.
             EXPECT_TRUE(l.written.contains("\\trowd\\trgaph108\\cellx2000\\cellx5000\\pard"));
             EXPECT_TRUE(l.written.contains("four\\cell\\row"));
         }},
        {"rows whose cells are not as wide as the first row's: shown in the first row's columns, "
         "each row written with its own widths",
         "{\\rtf1 \\trowd\\cellx2000\\cellx5000\\pard\\intbl a\\cell\\pard\\intbl b\\cell\\row"
         "\\trowd\\cellx1000\\cellx6000\\pard\\intbl c\\cell\\pard\\intbl d\\cell\\row"
         "\\trowd\\cellx2000\\cellx5000\\pard\\intbl e\\cell\\pard\\intbl f\\cell\\row\\pard "
         "after\\par}",
         [](const Loaded &l) {
             QTextTable *table = tableAt(l.doc, "a");
             ASSERT_TRUE(table);
             // A document's table has one set of column widths, so the first row's are shown. The
             // middle row's edges, 1000 and 6000, live on in the content alone and have to survive
             // the way through the document.
             const QList<QTextLength> widths = table->format().columnWidthConstraints();
             ASSERT_EQ(widths.size(), 2);
             EXPECT_EQ(widths[0], QTextLength(QTextLength::FixedLength, 2000 / 15.0));
             EXPECT_EQ(widths[1], QTextLength(QTextLength::FixedLength, 3000 / 15.0));
             // The first row's text also carries the default format, `\plain\f2\fs24`, as it opens
             // the text; later rows need no such words because nothing has changed since.
             for (const char *row : {"\\cellx2000\\cellx5000\\pard\\intbl\\plain\\f2\\fs24 a",
                                     "\\cellx1000\\cellx6000\\pard\\intbl c",
                                     "\\cellx2000\\cellx5000\\pard\\intbl e"})
                 EXPECT_TRUE(l.written.contains(row)) << row << "\n" << l.written.toStdString();
             // Saved again, the same.
             QTextDocument again;
             QTextCursor c(&again);
             insertRtf(c, l.written);
             EXPECT_EQ(writeRtf(contentFromDocument(again, 0, again.characterCount() - 1)),
                       l.written);
         }},
        {"each side of a cell with a line, width and colour of its own: drawn as the nearest "
         "line the editor has, written back side by side",
         "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
         "\\trowd\\clbrdrt\\brdrdb\\brdrw30\\brdrcf1\\clbrdrl\\brdrdot\\brdrw15\\clbrdrb\\brdrdash"
         "\\brdrw30\\brdrcf2\\clbrdrr\\brdrs\\brdrw15\\cellx2000\\clbrdrt\\brdrs\\brdrw15\\clbrdrl"
         "\\brdrs\\brdrw15\\clbrdrb\\brdrs\\brdrw15\\clbrdrr\\brdrs\\brdrw15\\cellx4000\\pard\\intb"
         "l "
         "sides\\cell\\pard\\intbl plain\\cell\\row\\pard after\\par}",
         [](const Loaded &l) {
             QTextTable *table = tableAt(l.doc, "sides");
             ASSERT_TRUE(table);
             // Borders that differ by side are on the cell's own format, which must be seen as a
             // table cell format for its sides to be read.
             const QTextTableCellFormat f = table->cellAt(0, 0).format().toTableCellFormat();
             EXPECT_EQ(f.topBorderStyle(), QTextFrameFormat::BorderStyle_Double);
             EXPECT_EQ(f.topBorderBrush().color(), QColor(255, 0, 0));
             EXPECT_EQ(f.leftBorderStyle(), QTextFrameFormat::BorderStyle_Dotted);
             EXPECT_EQ(f.bottomBorderStyle(), QTextFrameFormat::BorderStyle_Dashed);
             EXPECT_EQ(f.bottomBorderBrush().color(), QColor(0, 0, 255));
             // 30 twips are 2 pixels.
             EXPECT_DOUBLE_EQ(f.bottomBorder(), 2);
             EXPECT_EQ(f.rightBorderStyle(), QTextFrameFormat::BorderStyle_Solid);
             // The red and the blue are the colour table's first two.
             EXPECT_TRUE(l.written.contains(
                 "\\clbrdrt\\brdrdb\\brdrw30\\brdrcf1\\clbrdrl\\brdrdot\\brdrw15\\clbrdrb\\brdrdash"
                 "\\brdrw30\\brdrcf2\\clbrdrr\\brdrs\\brdrw15\\cellx2000"))
                 << l.written.toStdString();
             // A cell of one line all round is written as the table's cells are.
             EXPECT_TRUE(l.written.contains("\\clbrdrr\\brdrs\\brdrw15\\cellx4000"));
             // One more pass than the loop makes, inside the check itself, so this also compares a
             // third writing with the second.
             QTextDocument again;
             QTextCursor c(&again);
             insertRtf(c, l.written);
             EXPECT_EQ(writeRtf(contentFromDocument(again, 0, again.characterCount() - 1)),
                       l.written);
         }},
        {"a table in a cell, at the cell's start, as word processors since 2000 write it: its "
         "text for readers without such tables not shown",
         "{\\rtf1 \\trowd\\cellx3000\\cellx6000\\cellx9000\\pard\\intbl\\itap2 in\\nestcell "
         "deep\\nestcell"
         "{\\*\\nesttableprops\\trowd\\clbrdrb\\brdrs\\brdrw10\\cellx1200\\cellx2400\\nestrow}"
         "{\\nonesttables in\\tab deep\\par}\\pard\\intbl\\itap1 first\\cell\\pard\\intbl two\\cell"
         "\\pard\\intbl three\\par\\pard\\intbl\\itap2 inner\\nestcell\\pard\\intbl\\itap3 "
         "deepest\\nestcell{\\*\\nesttableprops\\trowd\\cellx500\\nestrow}\\pard\\intbl\\itap2 "
         "\\nestcell{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\nestrow}{"
         "\\nonesttables\\par}"
         "\\pard\\intbl\\itap1\\cell\\row\\pard after\\par}",
         [](const Loaded &l) {
             QTextTable *outer = tableAt(l.doc, "first");
             // The cell opens with the nested table, so the first "in" of the text is that table's
             // first cell. `\itap2` gives the depth of a paragraph, `\nestcell` ends a cell at
             // that depth, and the row's properties come after its cells, in `\nesttableprops`.
             QTextTable *inner = tableAt(l.doc, "in");
             ASSERT_TRUE(outer && inner);
             EXPECT_NE(inner, outer);
             // The enclosing table shows as the parent frame. A nested table read as a row of the
             // outer one would have the outer table's own parent.
             EXPECT_EQ(inner->parentFrame(), outer);
             EXPECT_EQ(outer->columns(), 3);
             EXPECT_EQ(outer->cellAt(inner->firstPosition()).column(), 0);
             EXPECT_EQ(inner->rows(), 1);
             EXPECT_EQ(cellText(inner, 0, 1), "deep");
             // The second column runs from 1200 to 2400, so 1200 twips or 80 pixels.
             EXPECT_EQ(inner->format().columnWidthConstraints().value(1),
                       QTextLength(QTextLength::FixedLength, 80));
             // A cell lined below only.
             const QTextTableCellFormat in = inner->cellAt(0, 0).format().toTableCellFormat();
             EXPECT_EQ(in.bottomBorderStyle(), QTextFrameFormat::BorderStyle_Solid);
             EXPECT_EQ(in.topBorderStyle(), QTextFrameFormat::BorderStyle_None);
             // "first" comes after the nested table but still before the first `\cell`, so it
             // shares the outer cell with that table.
             EXPECT_EQ(outer->cellAt(l.doc.toPlainText().indexOf("first")).column(), 0);
             // With a tab between the words, this text occurs only in the `\nonesttables` group,
             // written for readers that cannot nest tables. Showing it would repeat the table's
             // content.
             EXPECT_FALSE(l.doc.toPlainText().contains("in\tdeep"));
             // Three deep, in the middle of a cell.
             QTextTable *middle = tableAt(l.doc, "inner");
             // This table begins in the second cell of "inner"'s row, and that cell's end comes
             // after it at depth 2, as an empty paragraph.
             QTextTable *deepest = tableAt(l.doc, "deepest");
             ASSERT_TRUE(middle && deepest);
             EXPECT_EQ(middle->parentFrame(), outer);
             EXPECT_EQ(deepest->parentFrame(), middle);
             EXPECT_EQ(middle->cellAt(deepest->firstPosition()).column(), 1);
             EXPECT_EQ(outer->cellAt(middle->firstPosition()).column(), 2);
             // "three" stands before the nested tables in the same outer cell, so a table may
             // follow text in a cell as well as open it.
             EXPECT_EQ(outer->cellAt(l.doc.toPlainText().indexOf("three")).column(), 2);
             EXPECT_FALSE(tableAt(l.doc, "after"));
             EXPECT_TRUE(l.written.contains("\\trowd\\trgaph108\\cellx3000\\cellx6000\\cellx9000"));
             EXPECT_TRUE(
                 l.written.contains("\\pard\\intbl\\itap2 deep\\nestcell{\\*\\nesttableprops"));
             // The row's properties are written after its cells, as they were read, and the line
             // below "in" goes to the first cell only.
             EXPECT_TRUE(l.written.contains("{\\*\\nesttableprops\\trowd\\trgaph108\\clbrdrb\\brdrs"
                                            "\\brdrw10\\cellx1200"));
             EXPECT_TRUE(l.written.contains("\\cellx2400\\nestrow}{\\nonesttables\\par}"));
             EXPECT_TRUE(l.written.contains("\\itap3 deepest\\nestcell"));
         }},
        {"a cell whose text ends in a table in it, at a row's end and at the note's end",
         "{\\rtf1 \\trowd\\cellx1000\\cellx2000\\pard\\intbl a\\cell\\pard\\intbl\\itap2 "
         "x\\nestcell"
         "{\\*\\nesttableprops\\trowd\\cellx500\\nestrow}\\row\\pard\\intbl b\\cell\\pard\\intbl"
         "\\itap2 y\\nestcell{\\*\\nesttableprops\\trowd\\cellx500\\nestrow}}",
         [](const Loaded &l) {
             QTextTable *outer = tableAt(l.doc, "a");
             QTextTable *x = tableAt(l.doc, "x");
             QTextTable *y = tableAt(l.doc, "y");
             ASSERT_TRUE(outer && x && y);
             // The second row has no `\trowd` of its own and uses the definition before it. Its
             // last cell and the row are closed by the end of the input.
             EXPECT_EQ(outer->rows(), 2);
             EXPECT_EQ(x->parentFrame(), outer);
             EXPECT_EQ(y->parentFrame(), outer);
             const QTextTableCell xCell = outer->cellAt(x->firstPosition());
             const QTextTableCell yCell = outer->cellAt(y->firstPosition());
             // Row and column in one number: 1 is row 0, column 1, and 11 is row 1, column 1. The
             // `\row` directly after the nested table has to close the cell that table is in, or
             // "b" would not begin a new row.
             EXPECT_EQ(xCell.row() * 10 + xCell.column(), 1);
             EXPECT_EQ(yCell.row() * 10 + yCell.column(), 11);
             EXPECT_EQ(outer->cellAt(l.doc.toPlainText().indexOf("b")).row(), 1);
         }},
        {"a table without widths in a cell a twip wide: each of its cells a twip at least "
         "(fuzz finding)",
         "{\\rtf1 \\trowd\\cellx1\\pard\\intbl\\itap2 a\\nestcell b\\nestcell{\\*\\nesttableprops"
         "\\trowd\\nestrow}\\pard\\intbl\\cell\\row}",
         [](const Loaded &l) {
             QTextTable *inner = tableAt(l.doc, "a");
             ASSERT_TRUE(inner);
             EXPECT_EQ(inner->columns(), 2);
             // The two nested cells have no edges given, and the 1 twip of the outer cell cannot
             // be shared by two. Edges must still rise from cell to cell, so they come out as 1
             // and 2, the nested table being wider than its cell.
             EXPECT_TRUE(l.written.contains("\\cellx1\\cellx2\\nestrow}"));
         }},
        {"list items in a table in a cell and after it: each cell's items a list of their "
         "own, as the cells between may have paragraphs of their own (fuzz finding)",
         "{\\rtf1 \\trowd\\cellx4000\\pard\\intbl\\itap2 a\\nestcell "
         "b\\nestcell{\\*\\nesttableprops"
         "\\trowd\\cellx1500\\cellx3000\\nestrow}\\pard\\intbl\\itap2{\\pntext 1.\\tab}{\\*\\pn"
         "\\pnlvlbody\\pndec{\\pntxta.}}milk\\nestcell{\\*\\nesttableprops\\trowd\\cellx1500"
         "\\cellx3000\\nestrow}\\pard\\intbl{\\pntext "
         "2.\\tab}{\\*\\pn\\pnlvlbody\\pndec{\\pntxta.}}"
         "eggs\\cell\\row}",
         [](const Loaded &l) {
             QTextList *milk = blockAt(l.doc, "milk").textList();
             QTextList *eggs = blockAt(l.doc, "eggs").textList();
             ASSERT_TRUE(milk && eggs);
             // The item texts say 1 and 2, as if the list ran on from the nested cell to the outer
             // one. The two paragraphs are in different cells, so each gets its own list all the
             // same.
             EXPECT_NE(milk, eggs);
         }},
        {"borders: of cells, with a width and a colour, or of the row; a table without them "
         "and a paragraph's border",
         "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\trowd\\clbrdrt\\brdrs\\brdrw30\\brdrcf1"
         "\\clbrdrb\\brdrdb\\brdrw30\\brdrcf1\\cellx2000\\cellx4000\\pard\\intbl lined\\cell\\pard"
         "\\intbl x\\cell\\row\\pard between\\par\\trowd\\clbrdrt\\brdrnone\\cellx2000\\pard\\intbl"
         "\\brdrb\\brdrs\\brdrw20 bare\\cell\\row\\pard gap\\par\\trowd\\trbrdrl\\brdrs\\brdrw15"
         "\\cellx1000\\pard\\intbl framed\\cell\\row}",
         [](const Loaded &l) {
             QTextTable *lined = tableAt(l.doc, "lined");
             QTextTable *bare = tableAt(l.doc, "bare");
             QTextTable *framed = tableAt(l.doc, "framed");
             ASSERT_TRUE(lined && bare && framed);
             // Lined above and below (a double line), each side kept as it was.
             const QTextTableCellFormat sides = lined->cellAt(0, 0).format().toTableCellFormat();
             EXPECT_EQ(sides.topBorderStyle(), QTextFrameFormat::BorderStyle_Solid);
             EXPECT_EQ(sides.topBorderBrush().color(), QColor(255, 0, 0));
             EXPECT_EQ(sides.bottomBorderStyle(), QTextFrameFormat::BorderStyle_Double);
             // The sides not named in the row stay without a line, though top and bottom have one.
             EXPECT_EQ(sides.leftBorderStyle(), QTextFrameFormat::BorderStyle_None);
             // `\brdrnone` names a side but gives it no line, and the `\brdrb` after `\pard\intbl`
             // belongs to the paragraph. Neither may make the table look bordered.
             EXPECT_EQ(bare->format().border(), 0);
             // The row's border, given for its left side alone, becomes a border of the whole
             // table, 1 pixel for 15 twips. It is then written on the sides of the cell, as the
             // last check of this case finds on the right.
             EXPECT_EQ(framed->format().border(), 1);
             EXPECT_TRUE(l.written.contains("\\clbrdrt\\brdrs\\brdrw30\\brdrcf1\\clbrdrb\\brdrdb\\b"
                                            "rdrw30\\brdrcf1\\cellx2000"));
             EXPECT_TRUE(l.written.contains("\\trowd\\trgaph108\\cellx2000\\pard\\intbl"));
             EXPECT_TRUE(l.written.contains("\\clbrdrr\\brdrs\\brdrw15\\cellx1000"));
         }},
        {"merged cells, down a column and along a row",
         "{\\rtf1 \\trowd\\clvmgf\\cellx1000\\clmgf\\cellx2000\\clmrg\\cellx3000\\pard\\intbl "
         "tall\\cell\\pard\\intbl wide\\cell\\pard\\intbl\\cell\\row\\trowd\\clvmrg\\cellx1000"
         "\\cellx2000\\cellx3000\\pard\\intbl\\cell\\pard\\intbl b\\cell\\pard\\intbl "
         "c\\cell\\row}",
         [](const Loaded &l) {
             QTextTable *table = tableAt(l.doc, "tall");
             ASSERT_TRUE(table);
             // `\clvmgf` and `\clmgf` begin a merge down and along; `\clvmrg` and `\clmrg` mark
             // the cells that join it. A merged cell still has its own `\cell` in the text, though
             // it is empty, and this must not push the following cells out of their columns: "b"
             // stays in column 1 below.
             EXPECT_EQ(table->cellAt(0, 0).rowSpan(), 2);
             EXPECT_EQ(table->cellAt(0, 1).columnSpan(), 2);
             EXPECT_EQ(cellText(table, 0, 0), "tall");
             EXPECT_EQ(cellText(table, 0, 1), "wide");
             EXPECT_EQ(cellText(table, 1, 1), "b");
             EXPECT_EQ(cellText(table, 1, 2), "c");
             EXPECT_TRUE(l.written.contains("\\clvmgf\\cellx1000\\clmgf\\cellx2000\\clmrg"));
             EXPECT_TRUE(l.written.contains("\\clvmrg\\cellx1000"));
         }},
        {"a note that starts and ends with a table",
         "{\\rtf1 \\trowd\\cellx2000\\pard\\intbl only\\cell\\row}",
         [](const Loaded &l) {
             EXPECT_TRUE(
                 QTextCursor(l.doc.findBlock(l.doc.toPlainText().indexOf("only"))).currentTable());
             // A text document has a paragraph before a table that opens it. The input had none,
             // so it may not be given back as an empty first line.
             EXPECT_EQ(l.content.plainText().indexOf("only"), 0);
         }},
        {"a PNG picture for readers of shapes, its metafile twin skipped",
         "{\\rtf1 a{\\*\\shppict{\\pict{\\*\\picprop{\\sp{\\sn x}{\\sv 1}}}\\pngblip\\picw2\\pich3"
         "\\picwgoal300\\pichgoal450\r\n" +
             png.toHex() + "}}{\\nonshppict{\\pict\\wmetafile8\\picw2\\pich3 0100}}b}",
         [png](const Loaded &l) {
             // Besides the picture, the input holds a property group with text of its own, "x" and
             // "1", and a metafile for older readers. None of that may appear between a and b.
             EXPECT_EQ(l.doc.toPlainText(), QString("a") + QChar::ObjectReplacementCharacter + "b");
             ASSERT_EQ(l.content.pictures.size(), 1u);
             EXPECT_EQ(l.content.pictures[0].kind, RtfPicture::Kind::Png);
             EXPECT_EQ(l.content.pictures[0].bytes, png);
             // The bytes are the UTF-8 form of U+FFFC, the object character a picture occupies in
             // the text, so this finds the first picture.
             const QTextImageFormat image = formatAt(l.doc, "\xef\xbf\xbc").toImageFormat();
             // The wanted size in twips decides, not the picture's pixels: 300 and 450 give 20 by
             // 30, while the PNG itself is 2 by 3.
             EXPECT_DOUBLE_EQ(image.width(), 20);
             EXPECT_DOUBLE_EQ(image.height(), 30);
             EXPECT_TRUE(l.written.contains("{\\pict\\pngblip\\picw2\\pich3\\picwgoal300"));
         }},
        {"a surrogate half or a cell's tab cut off by a picture is text before it, not a "
         "second picture",
         "{\\rtf1 a\\u-10179?{\\pict\\pngblip 89504e47}b\\cell{\\pict\\pngblip 89504e48}}",
         [](const Loaded &l) {
             // -10179 is the 16-bit form of 0xD83D, the first half of a surrogate pair. The
             // picture comes where the second half should be, so the half becomes U+FFFD. `\cell`
             // outside a table becomes a tab. The literal is split before "b" because b is a hex
             // digit and would be read into the escape.
             EXPECT_EQ(l.doc.toPlainText(), QString::fromUtf8("a\xef\xbf\xbd\xef\xbf\xbc"
                                                              "b\t\xef\xbf\xbc"));
             EXPECT_EQ(l.content.pictures.size(), 2u);
         }},
        {"a metafile: kept as its bytes, shown as a box of its size",
         "{\\rtf1 {\\pict\\wmetafile8\\picw2540\\pich1270\\picwgoal1500\\pichgoal750 "
         "01 02\r\n0304}{\\pict\\jpegblip\\bin4 \xff\xd8}{}}",
         [](const Loaded &l) {
             // The first picture's hex digits are broken by a space and a line end, which do not
             // count. The second uses `\bin4`, after which four bytes are taken as they are.
             ASSERT_EQ(l.content.pictures.size(), 2u);
             EXPECT_EQ(l.content.pictures[0].kind, RtfPicture::Kind::Wmf);
             EXPECT_EQ(l.content.pictures[0].metafileMode, 8);
             EXPECT_EQ(l.content.pictures[0].bytes, QByteArray("\x01\x02\x03\x04"));
             // The last two of the four raw bytes are braces. Were they read as RTF, they would
             // close the group and open another, and the picture would end after two bytes.
             EXPECT_EQ(l.content.pictures[1].bytes, QByteArray("\xff\xd8}{"));
             const QTextImageFormat box = formatAt(l.doc, "\xef\xbf\xbc").toImageFormat();
             // 1500 and 750 twips make 100 by 50 pixels; the `\picw` and `\pich` values do not
             // enter into it.
             EXPECT_DOUBLE_EQ(box.width(), 100);
             EXPECT_DOUBLE_EQ(box.height(), 50);
             EXPECT_TRUE(l.written.contains("{\\pict\\wmetafile8\\picw2540"));
         }},
        {"a JPEG picture as word processors since 2000 write it: shown as the picture",
         "{\\rtf1 {\\*\\shppict{\\pict\\picscalex100\\picscaley100\\piccropl0\\piccropr0"
         "\\picw20\\pich30\\picwgoal300\\pichgoal450\\jpegblip\r\n" +
             jpeg.toHex() + "}}}",
         [jpeg](const Loaded &l) {
             ASSERT_EQ(l.content.pictures.size(), 1u);
             EXPECT_EQ(l.content.pictures[0].kind, RtfPicture::Kind::Jpeg);
             // Byte for byte the same, so the picture is carried along as it came and not encoded
             // again, which would lose quality with each save.
             EXPECT_EQ(l.content.pictures[0].bytes, jpeg);
             const QTextImageFormat image = formatAt(l.doc, "\xef\xbf\xbc").toImageFormat();
             EXPECT_DOUBLE_EQ(image.width(), 20);
             EXPECT_DOUBLE_EQ(image.height(), 30);
             // The size alone would also be right for an empty box, as the metafile cases show.
             // Only painting tells whether the picture itself is drawn.
             EXPECT_TRUE(paintsRed(l.doc));
             EXPECT_TRUE(l.written.contains("{\\pict\\jpegblip\\picw20\\pich30\\picwgoal300"));
         }},
        {"an enhanced metafile: kept as its bytes, shown as a box of its size",
         "{\\rtf1 {\\pict\\emfblip\\picw100\\pich50\\picwgoal600\\pichgoal300 0100000002}}",
         [](const Loaded &l) {
             ASSERT_EQ(l.content.pictures.size(), 1u);
             EXPECT_EQ(l.content.pictures[0].kind, RtfPicture::Kind::Emf);
             // The length is given because the bytes contain zeros, and a literal without it would
             // end at the first one.
             EXPECT_EQ(l.content.pictures[0].bytes, QByteArray("\x01\0\0\0\x02", 5));
             const QTextImageFormat box = formatAt(l.doc, "\xef\xbf\xbc").toImageFormat();
             // 600 and 300 twips, divided by 15.
             EXPECT_DOUBLE_EQ(box.width(), 40);
             EXPECT_DOUBLE_EQ(box.height(), 20);
             EXPECT_TRUE(l.written.contains("{\\pict\\emfblip\\picw100\\pich50\\picwgoal600"));
         }},
        {"Wingdings and Webdings signs shown as the signs, and kept so",
         "{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fnil\\fcharset2 Wingdings;}"
         "{\\f2\\fnil\\fcharset2 Webdings;}}\\f0 done {\\f1 \\'fc} world {\\f2 \\'fc}}",
         [](const Loaded &l) {
             // The same byte, fc, is a check mark in one font and a globe in the other, so the
             // font decides the sign. As the check runs on the second reading too, the writer must
             // give the signs back in a form that reads as the same characters.
             EXPECT_EQ(l.doc.toPlainText(),
                       QString::fromUtf8("done \xe2\x9c\x93 world \xf0\x9f\x8c\x8d"));
         }},
    };
    for (const Case &c : cases) {
        // Names the case in any failure below, as all cases share the same lines.
        SCOPED_TRACE(c.what);
        const Loaded once(c.rtf);
        c.check(once);
        // The second pass reads what the first one wrote. If its check fails where the first
        // passed, the writer lost something or the reader does not understand the writer's own
        // form.
        const Loaded twice(once.written);
        c.check(twice);
        // Writing must settle after one pass, so that opening and saving a note again does not
        // change it. The input itself may differ from `written`, since the writer has its own
        // order and words.
        EXPECT_EQ(twice.written.toStdString(), once.written.toStdString());
    }
}

// Past z, numbers in letters go on as word processors show them, each letter repeated: the
// list items' numbers the writer gives readers without lists, and note marks, alike.
TEST(RtfContent, NumbersInLettersPastZ) {
    // The letter is the remainder of n - 1 by 26 and its count the quotient plus one. For 28, 27
    // leaves 1, so b, twice; for 53, 52 leaves 0, so a, three times. 780 gives z thirty times, the
    // longest in letters: 781 would need a thirty-first and is written in digits, as are 0 and
    // negative numbers, which have no letter.
    const struct {
        int n;
        QString text;
    } kLetters[] = {{1, "a"},
                    {26, "z"},
                    {27, "aa"},
                    {28, "bb"},
                    {52, "zz"},
                    {53, "aaa"},
                    {780, QString(30, 'z')},
                    {781, "781"},
                    {0, "0"},
                    {-3, "-3"}};
    for (const auto &c : kLetters)
        EXPECT_EQ(letters(c.n), c.text) << c.n;
    // Note marks follow the same rule in either case of letters: 54 is b three times, as 53 leaves
    // 1 and goes twice into 26.
    EXPECT_EQ(noteMark(28, RtfNoteNumbering::UpperAlpha), "BB");
    EXPECT_EQ(noteMark(54, RtfNoteNumbering::LowerAlpha), "bbb");

    // Starting at 26 and at 53 puts the change to one more letter within a few items: z, aa, bb in
    // the first list and AAA, BBB in the second. The paragraphs without a `\pn` group carry the
    // numbering on.
    const Loaded lists("{\\rtf1 \\pard{\\*\\pn\\pnlvlbody\\pnindent0\\pnstart26\\pnlcltr"
                       "{\\pntxta.}} z\\par aa\\par bb\\par\\pard{\\*\\pn\\pnlvlbody\\pnindent0"
                       "\\pnstart53\\pnucltr{\\pntxta.}} AAA\\par BBB\\par}");
    for (const char *number : {"{\\pntext z.\\tab}", "{\\pntext aa.\\tab}", "{\\pntext bb.\\tab}",
                               "{\\pntext AAA.\\tab}", "{\\pntext BBB.\\tab}"})
        EXPECT_TRUE(lists.written.contains(number)) << number;
}

TEST(RtfContent, WritesTablesMadeInTheNote) {
    // A table the note makes has no widths of its own: the page's width shared, thin borders;
    // a table pasted without borders stays without.
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText("made");
    // insertTable leaves the cursor inside the new table's first cell, so `c` is no longer behind
    // the table from here on.
    QTextTable *made = c.insertTable(1, 2);
    made->cellAt(0, 0).firstCursorPosition().insertText("left");
    QTextCursor inCell = made->cellAt(0, 1).firstCursorPosition();
    inCell.insertText("b");
    QTextTable *inner = inCell.insertTable(1, 1);
    inner->cellAt(0, 0).firstCursorPosition().insertText("inside");
    // Brings the cursor out of the table again. Without this, the pasted table would land in the
    // first cell of the one just made.
    c.movePosition(QTextCursor::End);
    c.insertHtml("<table border=\"0\"><tr><td>pasted</td></tr></table>");
    const QByteArray rtf = rtfFromDocument(doc, 0, doc.characterCount() - 1);
    // The page's 8640 twips are shared by two columns, so the first ends at 4320 and the second,
    // checked next, at 8640.
    EXPECT_TRUE(rtf.contains("\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs"
                             "\\brdrw10\\clbrdrr\\brdrs\\brdrw10\\cellx4320"));
    EXPECT_TRUE(rtf.contains("\\brdrw10\\cellx8640"));
    // The inner table is as wide as its cell.
    EXPECT_TRUE(rtf.contains("\\brdrw10\\cellx4320\\nestrow}"));
    // No border words stand between the row's start and the cell's edge, which is how the pasted
    // table is told from the made one. Its single column takes the full 8640.
    EXPECT_TRUE(rtf.contains("\\trowd\\trgaph108\\cellx8640\\pard"));

    const Loaded back(rtf);
    QTextTable *outer = tableAt(back.doc, "left");
    QTextTable *nested = tableAt(back.doc, "inside");
    ASSERT_TRUE(outer && nested);
    EXPECT_EQ(nested->parentFrame(), outer);
    // The cell's text goes on with the nested table's text after "b", so its first character is
    // compared and no more.
    EXPECT_EQ(cellText(outer, 0, 1).left(1), "b");
    EXPECT_EQ(tableAt(back.doc, "pasted")->format().border(), 0);
}

TEST(RtfContent, KeepsTablesInCellsThroughTheWriterAlone) {
    // The writer ends a cell whose last paragraph is in a table in it with an empty paragraph
    // of its own, as the document has one after that table; the reader gives such a cell
    // that paragraph too, so the writer's RTF reads back as the same paragraphs (fuzz
    // finding: a table in a cell followed by a paragraph outside any table).
    const char *cases[] = {
        "{\\rtf1 \\trowd\\cellx900\\pard\\intbl\\itap2 x\\nestcell{\\*\\nesttableprops\\trowd"
        "\\cellx500\\nestrow}{\\nonesttables\\par}\\pard outside\\par}",
        "{\\rtf1 \\trowd\\cellx900\\pard\\intbl\\itap2 x\\nestcell{\\*\\nesttableprops\\trowd"
        "\\cellx500\\nestrow}\\row\\pard\\intbl next\\cell\\row}",
        "{\\rtf1 \\trowd\\cellx900\\pard\\intbl\\itap3 deep\\nestcell{\\*\\nesttableprops\\trowd"
        "\\cellx300\\nestrow}\\pard\\intbl\\itap1 one\\cell\\row}",
        "{\\rtf1 \\trowd\\cellx900\\pard\\intbl\\itap2 last\\nestcell}",
        // A paragraph begun in such a table that ends outside any table (fuzz finding).
        "{\\rtf1 \\trowd\\cellx900\\pard\\intbl\\itap2 x\\pard more\\par after\\par}",
        "{\\rtf1 \\trowd\\cellx900\\cellx1800\\pard\\intbl\\itap2 x\\pard\\intbl more\\cell"
        "\\pard\\intbl next\\cell\\row}",
        "{\\rtf1 \\trowd\\cellx900\\pard\\intbl\\itap2 cut off{\\*\\listtable{\\list",
        // A paragraph begun in the cell after such a table that ends in a table again.
        "{\\rtf1 \\trowd\\cellx900\\pard\\intbl\\itap2 a\\nestcell{\\*\\nesttableprops\\trowd"
        "\\cellx500\\nestrow}\\pard\\intbl b\\pard\\intbl\\itap2 c\\nestcell{\\*\\nesttableprops"
        "\\trowd\\cellx500\\nestrow}\\pard\\intbl\\cell\\row}",
        // One begun in the cell after such a table that ends outside any table.
        "{\\rtf1 \\trowd\\cellx900\\pard\\intbl\\itap2 a\\nestcell{\\*\\nesttableprops\\trowd"
        "\\cellx500\\nestrow}\\pard\\intbl b\\row\\pard outside\\par}",
        // One begun in such a table whose end outside any table leaves the tables open.
        "{\\rtf1 \\trowd\\cellx900\\pard\\intbl\\itap2 a\\nestcell{\\*\\nesttableprops\\trowd"
        "\\cellx500\\nestrow}\\pard\\intbl\\itap2 b\\pard c\\par\\trowd\\cellx900\\pard\\intbl next"
        "\\cell\\row}",
    };
    // Two tables side by side in one cell get a paragraph between them (fuzz finding).
    QFile sideBySide(QStringLiteral(STIKORA_TEST_DATA "/fuzz/tables-side-by-side-in-a-cell.rtf"));
    // Without the fixture the test would silently lose an input, so failing to open it ends the
    // test.
    ASSERT_TRUE(sideBySide.open(QIODevice::ReadOnly));
    const QByteArray fixture = sideBySide.readAll();
    // Copies the literals into a vector so that the fixture can join them and all inputs pass
    // through the same loop.
    std::vector<QByteArray> inputs(std::begin(cases), std::end(cases));
    inputs.push_back(fixture);
    for (const QByteArray &rtf : inputs) {
        SCOPED_TRACE(rtf.left(200).toStdString());
        // No document takes part here: the reader's content goes straight to the writer. A
        // paragraph added or lost by either of the two therefore shows, where a document in
        // between might even it out.
        const RtfContent first = readRtf(rtf);
        const RtfContent second = readRtf(writeRtf(first));
        EXPECT_EQ(second.plainText(), first.plainText());
        // Paragraphs are separated by line ends in the plain text, so there is one more than there
        // are separators; an empty text still has one.
        const std::size_t n = std::size_t(first.plainText().count(u'\n')) + 1;
        for (std::size_t i = 0; i < n; ++i) {
            // The path tells for a paragraph how many tables it is in and which cell it belongs to
            // at each depth. Comparing the text alone would miss a paragraph that moved to a
            // neighbouring cell.
            const RtfCellPath a = cellPath(first, first.paragraphFormat(i));
            const RtfCellPath b = cellPath(second, second.paragraphFormat(i));
            // Must hold before the loop, which uses the first depth as its bound for both paths.
            // Outside any table the depth is 0 and nothing further is compared.
            ASSERT_EQ(a.depth, b.depth) << "paragraph " << i;
            for (int k = 0; k < a.depth; ++k)
                EXPECT_EQ(a.at[k], b.at[k]) << "paragraph " << i << " depth " << k;
        }
    }
}

// Lengths too large for the layout: the note opens and is laid out at a bounded size, and
// writes each length back as it read it.
TEST(RtfContent, ShowsHostileSizesBoundedAndKeepsThem) {
    QByteArray png;
    {
        QImage image(2, 3, QImage::Format_RGB32);
        image.fill(Qt::red);
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    // Puts the given size words directly behind `\pngblip`. The space then ends the last of them,
    // so that the first hex digits of the picture are not read as part of its number.
    auto picture = [&](const char *sizes) {
        return QByteArray("{\\pict\\pngblip") + sizes + ' ' + png.toHex() + '}';
    };
    // `kept` lists the control words that must come out of the writer exactly as they went in,
    // however small the thing is shown.
    const struct {
        QByteArray rtf;
        std::vector<const char *> kept;
    } cases[] = {
        {"{\\rtf1 a" + picture("\\picwgoal100\\pichgoal2000000000") + "b\\par c}",
         {"\\picwgoal100\\pichgoal2000000000"}},
        {"{\\rtf1 a" + picture("\\picwgoal1500\\pichgoal150000000") + "b\\par c}",
         {"\\pichgoal150000000"}},
        {"{\\rtf1 a" + picture("\\picwgoal2000000000\\pichgoal100") + "b\\par c}",
         {"\\picwgoal2000000000"}},
        {"{\\rtf1 a" +
             picture("\\picwgoal1500\\pichgoal1500\\picscalex2000000000\\picscaley2000000000") +
             "b\\par c}",
         {"\\picscalex2000000000\\picscaley2000000000"}},
        {"{\\rtf1 a" + picture("\\picscaley2147483647") + "b\\par c}", {"\\picscaley2147483647"}},
        {"{\\rtf1\\pard\\sb150000000 a\\par b\\par}", {"\\sb150000000"}},
        {"{\\rtf1\\pard\\sb2000000000\\sa2147483647 a\\par b\\par}",
         {"\\sb2000000000\\sa2147483647"}},
        {"{\\rtf1\\pard\\sa31681 a\\par\\pard\\sa31680 b\\par}", {"\\sa31681", "\\sa31680"}},
        {"{\\rtf1\\pard\\li2000000000\\ri2000000000\\fi-2000000000\\tx2000000000 a\\tab b\\par c}",
         {"\\li2000000000", "\\ri2000000000", "\\fi-2000000000", "\\tx2000000000"}},
        {"{\\rtf1\\pard\\fs2147483647 a\\par b}", {"\\fs2147483647"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rtf.left(120).toStdString());
        // Not const, unlike in the other tests, since the layout's width is set on its document.
        Loaded l(c.rtf);
        // A narrow, fixed width makes the layout break lines and fit wide pictures as a small
        // window would; asking for the size then forces the whole document to be laid out.
        l.doc.setTextWidth(300);
        const QSizeF size = l.doc.documentLayout()->documentSize();
        EXPECT_GT(size.height(), 0);
        // Taken as they stand, 2000000000 twips would be over 133 million pixels. The limit is
        // wide enough for a large but bounded note and far below any of that.
        EXPECT_LT(size.height(), 40000);
        for (const char *word : c.kept)
            EXPECT_TRUE(l.written.contains(word)) << word;
        // The kept words must also survive a second pass, so the bounded size that is shown never
        // replaces the length that was read.
        EXPECT_EQ(writeRtf(Loaded(l.written).content), l.written);
    }

    // Pictures that together pass the height the layout counts (2,100 at the largest, 34
    // million pixels) are shown smaller after the first 16 million, and written as read.
    QByteArray stack = "{\\rtf1 ";
    // 245760 twips are 16384 pixels, and 2100 such pictures make 34,406,400. About 976 of them
    // fill the first 16 million. The `\par` after each keeps it in a paragraph of its own.
    for (int i = 0; i < 2100; ++i)
        stack += picture("\\picwgoal150\\pichgoal245760") + "\\par ";
    Loaded stacked(stack + "end}");
    // Adds up the heights given to the pictures, without laying the document out. Neighbouring
    // characters of one format would form a single fragment and be counted once; here each picture
    // has its own block.
    double shown = 0;
    for (QTextBlock b = stacked.doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                shown += it.fragment().charFormat().toImageFormat().height();
    // From below this makes sure that the pictures are shown in full until the allowance is nearly
    // used, and from above that the more than a thousand after it add next to nothing.
    EXPECT_GT(shown, 15000000);
    EXPECT_LT(shown, 16100000);
    // The count shows that the pictures shown smaller were written at their full size too, and
    // that none was dropped.
    EXPECT_EQ(stacked.written.count("\\pichgoal245760"), 2100);
    EXPECT_EQ(writeRtf(Loaded(stacked.written).content), stacked.written);

    // A space the user has changed since is the one written.
    Loaded l("{\\rtf1\\pard\\sb150000000 a\\par}");
    QTextCursor cursor(&l.doc);
    QTextBlockFormat spaced;
    // 10 pixels are 150 twips, the number expected in the written text.
    spaced.setTopMargin(10);
    // Merging changes the top margin alone and leaves the paragraph's other properties as the
    // reader set them, much as an edit would.
    cursor.mergeBlockFormat(spaced);
    const QByteArray written = rtfFromDocument(l.doc, 0, l.doc.characterCount());
    EXPECT_TRUE(written.contains("\\sb150")) << written.toStdString();
    // Needed beside the check before it, because `\sb150` is also the beginning of `\sb150000000`
    // and would be found in the old length.
    EXPECT_FALSE(written.contains("\\sb150000000"));
}
