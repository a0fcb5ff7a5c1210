/*
 * Turns the name of an RTF control word into the action the reader takes for it. Two constant
 * lists hold the vocabulary: one pairs names with a word and an optional value, the other names
 * the destinations that all become RtfWord::Skip. On the first lookup both are copied into one
 * hash table, which is not changed afterwards. A lookup hashes the name, probes the slots from
 * there and returns the word with its value, or the default RtfWordInfo when no name matches. To
 * teach the reader a new name, add it to one of the lists; the table's size follows from them.
 */
#include "platform/rtf/RtfControlWords.h"

#include <array>
#include <cstdint>

namespace {
// One known name and what it stands for. The lists are constexpr and name string literals, so the
// views stay valid for the whole run and copying an Entry copies no text.
struct Entry {
    // Without the backslash and without the number that may follow in the text: \fs24 is found as
    // "fs". Names compare exactly, upper and lower case included, as "mmathPr" needs.
    std::string_view name;
    RtfWord word;
    // What tells apart names that share a word; its meaning depends on that word. It may be a code
    // page (437 for "pc"), a character (0x2014 for "emdash"), an enum's value or a plain number.
    // It stays 0 for words that need no such value.
    char16_t ch = 0;
};

// Destinations whose contents are not document text: style and list definitions, document
// properties, pictures, embedded objects, headers and footers, footnotes.
constexpr std::string_view kSkipped[] = {
    "stylesheet",
    "info",
    "objdata",
    "header",
    "headerl",
    "headerr",
    "headerf",
    "footer",
    "footerl",
    "footerr",
    "footerf",
    "footnote",
    "annotation",
    "atnid",
    "atnauthor",
    "datafield",
    "revtbl",
    "rsidtbl",
    "xmlnstbl",
    "pgdsctbl",
    "filetbl",
    "themedata",
    "colorschememapping",
    "latentstyles",
    "datastore",
    "generator",
    "template",
    "docvar",
    "private",
    "shp",
    "shpinst",
    "nonshppict",
    "userprops",
    "xe",
    "tc",
    "txe",
    "bkmkstart",
    "bkmkend",
    "mmathPr",
    "wgrffmtfilter",
    "passwordhash",
    "fchars",
    "nonesttables",
    "lchars",
    "ftnsep",
    "ftnsepc",
    "ftncn",
    "aftnsep",
    "aftnsepc",
    "aftncn",
};

// The order of the entries does not affect what is found, as long as no name occurs twice. Entries
// written with an enumerator follow their enum if it is reordered, but the plain numbers do not:
// the BorderStyle values 0 to 28 match the order of RtfBorderKind ("brdrdb" is 4, Double;
// "brdrtnthtnlg" is 28, ThinThickThinLarge), and the CellBorder values 0 to 3 match the top, left,
// bottom, right order of RtfCellBorders::sides. Reordering either without these numbers would
// still compile and give the wrong borders.
constexpr Entry kWords[] = {
    {"fonttbl", RtfWord::FontTable},
    {"colortbl", RtfWord::ColorTable},
    {"deff", RtfWord::DefaultFont},
    {"ansicpg", RtfWord::AnsiCodePage},
    {"mac", RtfWord::DocumentCharset, 10000},
    {"pc", RtfWord::DocumentCharset, 437},
    {"pca", RtfWord::DocumentCharset, 850},
    {"cpg", RtfWord::FontCodePage},
    {"fldinst", RtfWord::FieldInstruction},
    {"fldrslt", RtfWord::FieldResult},
    {"uc", RtfWord::UnicodeSkip},
    {"u", RtfWord::Unicode},
    {"bin", RtfWord::Binary},
    {"plain", RtfWord::Plain},
    {"b", RtfWord::Bold},
    {"i", RtfWord::Italic},
    {"ul", RtfWord::Underline, char16_t(RtfUnderline::Single)},
    {"uld", RtfWord::Underline, char16_t(RtfUnderline::Dotted)},
    {"uldash", RtfWord::Underline, char16_t(RtfUnderline::Dash)},
    {"uldashd", RtfWord::Underline, char16_t(RtfUnderline::DashDot)},
    {"uldashdd", RtfWord::Underline, char16_t(RtfUnderline::DashDotDot)},
    {"uldb", RtfWord::Underline, char16_t(RtfUnderline::Double)},
    {"ulhwave", RtfWord::Underline, char16_t(RtfUnderline::HeavyWave)},
    {"ulldash", RtfWord::Underline, char16_t(RtfUnderline::LongDash)},
    {"ulth", RtfWord::Underline, char16_t(RtfUnderline::Thick)},
    {"ulthd", RtfWord::Underline, char16_t(RtfUnderline::ThickDotted)},
    {"ulthdash", RtfWord::Underline, char16_t(RtfUnderline::ThickDash)},
    {"ulthdashd", RtfWord::Underline, char16_t(RtfUnderline::ThickDashDot)},
    {"ulthdashdd", RtfWord::Underline, char16_t(RtfUnderline::ThickDashDotDot)},
    {"ulthldash", RtfWord::Underline, char16_t(RtfUnderline::ThickLongDash)},
    {"ululdbwave", RtfWord::Underline, char16_t(RtfUnderline::DoubleWave)},
    {"ulw", RtfWord::Underline, char16_t(RtfUnderline::Words)},
    {"ulwave", RtfWord::Underline, char16_t(RtfUnderline::Wave)},
    {"ulnone", RtfWord::UnderlineNone},
    {"strike", RtfWord::Strike},
    {"striked", RtfWord::Strike},
    {"v", RtfWord::Hidden},
    {"super", RtfWord::Vertical, char16_t(RtfVertical::Super)},
    {"sub", RtfWord::Vertical, char16_t(RtfVertical::Sub)},
    {"nosupersub", RtfWord::Vertical, char16_t(RtfVertical::Baseline)},
    {"up", RtfWord::VerticalUp},
    {"dn", RtfWord::VerticalDown},
    {"caps", RtfWord::Caps, char16_t(RtfCaps::All)},
    {"scaps", RtfWord::Caps, char16_t(RtfCaps::Small)},
    {"highlight", RtfWord::Background},
    {"cb", RtfWord::Background},
    {"chcbpat", RtfWord::Background},
    {"pard", RtfWord::ParagraphDefault},
    {"ql", RtfWord::Align, char16_t(RtfAlign::Left)},
    {"qr", RtfWord::Align, char16_t(RtfAlign::Right)},
    {"qc", RtfWord::Align, char16_t(RtfAlign::Center)},
    {"qj", RtfWord::Align, char16_t(RtfAlign::Justify)},
    {"qd", RtfWord::Align, char16_t(RtfAlign::Justify)},
    {"li", RtfWord::LeftIndent},
    {"ri", RtfWord::RightIndent},
    {"fi", RtfWord::FirstIndent},
    {"sb", RtfWord::SpaceBefore},
    {"sa", RtfWord::SpaceAfter},
    {"rtlpar", RtfWord::RightToLeftParagraph},
    {"ltrpar", RtfWord::LeftToRightParagraph},
    {"tqr", RtfWord::TabKind, char16_t(RtfTabKind::Right)},
    {"tqc", RtfWord::TabKind, char16_t(RtfTabKind::Center)},
    {"tqdec", RtfWord::TabKind, char16_t(RtfTabKind::Decimal)},
    {"tx", RtfWord::TabStop},
    {"listtable", RtfWord::ListTable},
    {"listoverridetable", RtfWord::ListOverrideTable},
    {"listtext", RtfWord::ListText},
    {"pn", RtfWord::OldNumbering},
    {"pntext", RtfWord::OldNumberText},
    {"list", RtfWord::List},
    {"listlevel", RtfWord::ListLevel},
    {"levelnfc", RtfWord::LevelNumberFormat},
    {"levelnfcn", RtfWord::LevelNumberFormat},
    {"listid", RtfWord::ListId},
    {"listoverride", RtfWord::ListOverride},
    {"lfolevel", RtfWord::ListOverrideLevel},
    {"levelstartat", RtfWord::LevelStart},
    {"ls", RtfWord::ParagraphList},
    {"ilvl", RtfWord::ParagraphListLevel},
    {"pnlvlblt", RtfWord::OldNumberingKind, char16_t(RtfListStyle::Bullet)},
    {"pnlvlbody", RtfWord::OldNumberingKind, char16_t(RtfListStyle::Decimal)},
    {"pnlvl", RtfWord::OldNumberingLevel},
    {"pnlvlcont", RtfWord::OldNumberingContinue},
    {"pnstart", RtfWord::OldNumberingStart},
    {"pndec", RtfWord::OldNumberingStyle, char16_t(RtfListStyle::Decimal)},
    {"pnlcltr", RtfWord::OldNumberingStyle, char16_t(RtfListStyle::LowerAlpha)},
    {"pnucltr", RtfWord::OldNumberingStyle, char16_t(RtfListStyle::UpperAlpha)},
    {"pnlcrm", RtfWord::OldNumberingStyle, char16_t(RtfListStyle::LowerRoman)},
    {"pnucrm", RtfWord::OldNumberingStyle, char16_t(RtfListStyle::UpperRoman)},
    {"pict", RtfWord::Picture},
    {"shppict", RtfWord::ShapePicture},
    {"object", RtfWord::Object},
    {"result", RtfWord::ObjectResult},
    {"pngblip", RtfWord::PictureKind, char16_t(RtfPicture::Kind::Png)},
    {"jpegblip", RtfWord::PictureKind, char16_t(RtfPicture::Kind::Jpeg)},
    {"emfblip", RtfWord::PictureKind, char16_t(RtfPicture::Kind::Emf)},
    {"wmetafile", RtfWord::PictureKind, char16_t(RtfPicture::Kind::Wmf)},
    {"macpict", RtfWord::PictureKind, char16_t(RtfPicture::Kind::Pict)},
    {"dibitmap", RtfWord::PictureKind, char16_t(RtfPicture::Kind::Dib)},
    {"wbitmap", RtfWord::PictureKind, char16_t(RtfPicture::Kind::Bitmap)},
    {"picw", RtfWord::PictureWidth},
    {"pich", RtfWord::PictureHeight},
    {"picwgoal", RtfWord::PictureGoalWidth},
    {"pichgoal", RtfWord::PictureGoalHeight},
    {"picscalex", RtfWord::PictureScaleX},
    {"picscaley", RtfWord::PictureScaleY},
    {"cf", RtfWord::Color},
    {"f", RtfWord::Font},
    {"fs", RtfWord::FontSize},
    {"fcharset", RtfWord::FontCharset},
    {"af", RtfWord::AssociatedFont},
    {"dbch", RtfWord::DoubleByteRun},
    {"hich", RtfWord::SingleByteRun},
    {"loch", RtfWord::SingleByteRun},
    {"red", RtfWord::Red},
    {"green", RtfWord::Green},
    {"blue", RtfWord::Blue},
    {"par", RtfWord::Par},
    {"line", RtfWord::Line},
    {"sect", RtfWord::Sect},
    {"page", RtfWord::Page},
    {"tab", RtfWord::Tab},
    {"cell", RtfWord::Cell},
    {"nestcell", RtfWord::NestedCell},
    {"row", RtfWord::Row},
    {"intbl", RtfWord::InTable},
    {"itap", RtfWord::Nesting},
    {"nestrow", RtfWord::NestedRow},
    {"nesttableprops", RtfWord::NestedTableProps},
    {"trowd", RtfWord::RowDefaults},
    {"trleft", RtfWord::RowLeft},
    {"cellx", RtfWord::CellRight},
    {"clmgf", RtfWord::CellMerge, char16_t(RtfCellMerge::First)},
    {"clmrg", RtfWord::CellMerge, char16_t(RtfCellMerge::Merged)},
    {"clvmgf", RtfWord::CellMerge, char16_t(RtfCellMerge::FirstOfColumn)},
    {"clvmrg", RtfWord::CellMerge, char16_t(RtfCellMerge::MergedInColumn)},
    {"clbrdrt", RtfWord::CellBorder, 0},
    {"clbrdrl", RtfWord::CellBorder, 1},
    {"clbrdrb", RtfWord::CellBorder, 2},
    {"clbrdrr", RtfWord::CellBorder, 3},
    {"trbrdrt", RtfWord::RowBorder},
    {"trbrdrl", RtfWord::RowBorder},
    {"trbrdrb", RtfWord::RowBorder},
    {"trbrdrr", RtfWord::RowBorder},
    {"trbrdrh", RtfWord::RowBorder},
    {"trbrdrv", RtfWord::RowBorder},
    {"brdrt", RtfWord::OtherBorder},
    {"brdrl", RtfWord::OtherBorder},
    {"brdrb", RtfWord::OtherBorder},
    {"brdrr", RtfWord::OtherBorder},
    {"box", RtfWord::OtherBorder},
    {"brdrbtw", RtfWord::OtherBorder},
    {"brdrbar", RtfWord::OtherBorder},
    {"chbrdr", RtfWord::OtherBorder},
    {"pgbrdrt", RtfWord::OtherBorder},
    {"pgbrdrl", RtfWord::OtherBorder},
    {"pgbrdrb", RtfWord::OtherBorder},
    {"pgbrdrr", RtfWord::OtherBorder},
    {"pgbrdrhead", RtfWord::OtherBorder},
    {"pgbrdrfoot", RtfWord::OtherBorder},
    {"brdrnone", RtfWord::BorderStyle, 0},
    {"brdrnil", RtfWord::BorderStyle, 0},
    {"brdrtbl", RtfWord::BorderStyle, 0},
    {"brdrs", RtfWord::BorderStyle, 1},
    {"brdrth", RtfWord::BorderStyle, 2},
    {"brdrsh", RtfWord::BorderStyle, 3},
    {"brdrdb", RtfWord::BorderStyle, 4},
    {"brdrdot", RtfWord::BorderStyle, 5},
    {"brdrdash", RtfWord::BorderStyle, 6},
    {"brdrhair", RtfWord::BorderStyle, 7},
    {"brdrdashsm", RtfWord::BorderStyle, 8},
    {"brdrdashd", RtfWord::BorderStyle, 9},
    {"brdrdashdd", RtfWord::BorderStyle, 10},
    {"brdrdashdotstr", RtfWord::BorderStyle, 11},
    {"brdrtriple", RtfWord::BorderStyle, 12},
    {"brdrwavy", RtfWord::BorderStyle, 13},
    {"brdrwavydb", RtfWord::BorderStyle, 14},
    {"brdrinset", RtfWord::BorderStyle, 15},
    {"brdroutset", RtfWord::BorderStyle, 16},
    {"brdremboss", RtfWord::BorderStyle, 17},
    {"brdrengrave", RtfWord::BorderStyle, 18},
    {"brdrframe", RtfWord::BorderStyle, 19},
    {"brdrthtnsg", RtfWord::BorderStyle, 20},
    {"brdrtnthsg", RtfWord::BorderStyle, 21},
    {"brdrtnthtnsg", RtfWord::BorderStyle, 22},
    {"brdrthtnmg", RtfWord::BorderStyle, 23},
    {"brdrtnthmg", RtfWord::BorderStyle, 24},
    {"brdrtnthtnmg", RtfWord::BorderStyle, 25},
    {"brdrthtnlg", RtfWord::BorderStyle, 26},
    {"brdrtnthlg", RtfWord::BorderStyle, 27},
    {"brdrtnthtnlg", RtfWord::BorderStyle, 28},
    {"brdrw", RtfWord::BorderWidth},
    {"brdrcf", RtfWord::BorderColor},
    {"chftn", RtfWord::NoteMark},
    {"ftnnar", RtfWord::FootnoteNumbering, char16_t(RtfNoteNumbering::Arabic)},
    {"ftnnrlc", RtfWord::FootnoteNumbering, char16_t(RtfNoteNumbering::LowerRoman)},
    {"ftnnruc", RtfWord::FootnoteNumbering, char16_t(RtfNoteNumbering::UpperRoman)},
    {"ftnnalc", RtfWord::FootnoteNumbering, char16_t(RtfNoteNumbering::LowerAlpha)},
    {"ftnnauc", RtfWord::FootnoteNumbering, char16_t(RtfNoteNumbering::UpperAlpha)},
    {"aftnnar", RtfWord::EndnoteNumbering, char16_t(RtfNoteNumbering::Arabic)},
    {"aftnnrlc", RtfWord::EndnoteNumbering, char16_t(RtfNoteNumbering::LowerRoman)},
    {"aftnnruc", RtfWord::EndnoteNumbering, char16_t(RtfNoteNumbering::UpperRoman)},
    {"aftnnalc", RtfWord::EndnoteNumbering, char16_t(RtfNoteNumbering::LowerAlpha)},
    {"aftnnauc", RtfWord::EndnoteNumbering, char16_t(RtfNoteNumbering::UpperAlpha)},
    {"ftnstart", RtfWord::FootnoteStart},
    {"aftnstart", RtfWord::EndnoteStart},
    {"emdash", RtfWord::Char, 0x2014},
    {"endash", RtfWord::Char, 0x2013},
    {"emspace", RtfWord::Char, 0x2003},
    {"enspace", RtfWord::Char, 0x2002},
    {"qmspace", RtfWord::Char, 0x2005},
    {"bullet", RtfWord::Char, 0x2022},
    {"lquote", RtfWord::Char, 0x2018},
    {"rquote", RtfWord::Char, 0x2019},
    {"ldblquote", RtfWord::Char, 0x201C},
    {"rdblquote", RtfWord::Char, 0x201D},
    {"zwj", RtfWord::Char, 0x200D},
    {"zwnj", RtfWord::Char, 0x200C},
    {"ltrmark", RtfWord::Char, 0x200E},
    {"rtlmark", RtfWord::Char, 0x200F},
};

// Taken from the lists themselves, so the array of entries has exactly the room the constructor
// fills, and adding a name needs no second change.
constexpr std::size_t kWordCount = std::size(kWords) + std::size(kSkipped);
// The power of two is what lets a mask with kSlots - 1 stand in for a remainder, both for the
// first slot and for the step past the last one.
constexpr std::size_t kSlots = 1024; // a power of two, well above kWordCount
// Keeps the table less than half full. That bounds how long runs of taken slots grow, and it
// guarantees free slots, without which a search for an unknown name would never end. With 270
// names, 1024 slots pass and 512 would not compile.
static_assert(kSlots > 2 * kWordCount);

// The 32-bit FNV-1a hash. The constructor and find must both use it, since a name is found by
// starting at the slot where its insertion started. For "b" the low ten bits of the result are
// 485, so its probing starts at slot 485.
std::uint32_t hashName(std::string_view name) {
    // An empty name keeps this starting value; it is looked up like other names and matches no
    // entry.
    std::uint32_t h = 2166136261u;
    for (char c : name)
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

// An open-addressing table built once; lookups cost one hash and usually one compare,
// which matters because control words are a large share of a formatted note's bytes.
class WordTable {
  public:
    // Both arrays are zeroed before this body runs, so all slots start out free.
    WordTable() {
        std::size_t n = 0;
        for (const Entry &e : kWords)
            entries_[n++] = e;
        // These follow the words of kWords, so a name in both lists would be found as its kWords
        // entry: the earlier one takes the earlier slot on the same probe path.
        for (std::string_view name : kSkipped)
            entries_[n++] = {name, RtfWord::Skip};
        for (std::size_t i = 0; i < n; ++i) {
            std::size_t slot = hashName(entries_[i].name) & (kSlots - 1);
            // On a collision the next slot is tried, and the mask wraps the end round to the
            // start: (1023 + 1) & 1023 is 0.
            while (slots_[slot])
                slot = (slot + 1) & (kSlots - 1);
            // Stored one higher than the index because 0 marks a free slot: "fonttbl", entry 0, is
            // stored as 1, and "stylesheet", the first name after the 220 of kWords, as 221. The
            // 16 bits hold up to 65535 entries.
            slots_[slot] = static_cast<std::uint16_t>(i + 1);
        }
    }
    // Repeats the probe path of the constructor until the name or a free slot turns up. A free
    // slot proves the name absent, since insertion would have used it; this holds because entries
    // are never removed.
    RtfWordInfo find(std::string_view name) const {
        std::size_t slot = hashName(name) & (kSlots - 1);
        while (const std::uint16_t index = slots_[slot]) {
            const Entry &e = entries_[index - 1];
            // Different names can share a slot or a stretch of taken slots, so the whole name is
            // compared, not its hash.
            if (e.name == name) return {e.word, e.ch};
            slot = (slot + 1) & (kSlots - 1);
        }
        // The default is RtfWord::Unknown with ch 0, which differs from Skip: Skip is a known
        // destination whose contents are not document text.
        return {};
    }

  private:
    std::array<Entry, kWordCount> entries_{};
    // Holds 16-bit numbers rather than entries, so the many free slots cost two bytes apiece and
    // probing steps through compact memory.
    std::array<std::uint16_t, kSlots> slots_{};
};
} // namespace

// The name needs to live only for the call, because the result holds no view of it.
RtfWordInfo lookupRtfWord(std::string_view name) {
    // Built by the first call; C++ makes that initialization happen once even if several threads
    // arrive together. Later calls only read the table, so they need no lock.
    static const WordTable table;
    return table.find(name);
}
