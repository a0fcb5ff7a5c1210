#pragma once
// The note's rich text between the RTF codec and the editor: a flat list of runs, each
// with one character format. A '\n' inside a run's text is a paragraph break; paragraphs
// may have a paragraph format each, and a picture is one U+FFFC in a format that names it.
#include <QByteArray>
#include <QColor>
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// The kinds of underline RTF has; the editor draws those it has no line for as a single
// line, and the kind is written back as it was read.
enum class RtfUnderline : std::uint8_t {
    Single,
    Double,
    Dotted,
    Dash,
    DashDot,
    DashDotDot,
    Wave,
    Words,
    Thick,
    DoubleWave,
    HeavyWave,
    LongDash,
    ThickDotted,
    ThickDash,
    ThickDashDot,
    ThickDashDotDot,
    ThickLongDash,
};
enum class RtfVertical : std::uint8_t { Baseline, Super, Sub };
enum class RtfCaps : std::uint8_t { None, All, Small };

struct RtfCharFormat {
    QString fontName;   // empty: the document's default font
    int halfPoints = 0; // font size in half points; 0: the default size
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    std::optional<QRgb> color;                         // nullopt: automatic (window text) colour
    RtfUnderline underlineKind = RtfUnderline::Single; // when underline
    RtfVertical vertical = RtfVertical::Baseline;
    int verticalOffset = 0; // raised (Super) or lowered (Sub) by this many half points; 0: small
    RtfCaps caps = RtfCaps::None;
    std::optional<QRgb> background; // highlight or shading; nullopt: none
    bool hidden = false;            // kept and written back, not shown
    int picture = -1;               // index into RtfContent::pictures for a U+FFFC
    bool operator==(const RtfCharFormat &) const = default;
};

// The comparisons of formats made on this thread while formats are interned (the reader's,
// and the document's read back into runs): a hash lookup compares a format with about one
// other, so a test can tell linear work from quadratic work on many formats by counting.
inline thread_local std::int64_t rtfFormatComparisons = 0;
template <typename T> struct RtfCountedEqual {
    bool operator()(const T &a, const T &b) const {
        ++rtfFormatComparisons;
        return a == b;
    }
};

inline size_t qHash(const RtfCharFormat &f, size_t seed = 0) noexcept {
    const int flags = f.bold | f.italic << 1 | f.underline << 2 | f.strike << 3 |
                      (f.color ? 16 : 0) | (f.background ? 32 : 0) | f.hidden << 6 |
                      int(f.underlineKind) << 8 | int(f.vertical) << 16 | int(f.caps) << 20;
    return qHashMulti(seed, f.fontName, f.halfPoints, flags, f.color.value_or(0),
                      f.background.value_or(0), f.picture, f.verticalOffset);
}

struct RtfCharFormatHash {
    std::size_t operator()(const RtfCharFormat &f) const noexcept { return qHash(f); }
};

enum class RtfAlign : std::uint8_t { Start, Left, Right, Center, Justify };
enum class RtfTabKind : std::uint8_t { Left, Right, Center, Decimal };
enum class RtfListStyle : std::uint8_t {
    None,
    Bullet,
    Decimal,
    LowerAlpha,
    UpperAlpha,
    LowerRoman,
    UpperRoman
};

struct RtfTab {
    int twips = 0;
    RtfTabKind kind = RtfTabKind::Left;
    bool operator==(const RtfTab &) const = default;
};

// A paragraph's layout; lengths in twips. The default is a paragraph as the note editor
// always wrote it.
struct RtfParaFormat {
    RtfAlign align = RtfAlign::Start; // Start: the paragraph's own direction's start
    int leftIndent = 0;
    int rightIndent = 0;
    int firstIndent = 0; // of the first line, from the left indent
    int spaceBefore = 0;
    int spaceAfter = 0;
    bool rightToLeft = false;
    QList<RtfTab> tabs;
    // A list item: its numbering, its level from 0, and which list it is in (adjacent items
    // of one list and level are numbered on; a deeper level starts again after a shallower
    // item), with the number of the list's first item. The item's indents are the list's.
    RtfListStyle list = RtfListStyle::None;
    int listLevel = 0;
    int listId = 0;
    int listStart = 1;
    // A paragraph in a table's cell: the table (from 1; 0: none), its row and its cell,
    // from 0. Adjacent paragraphs of one table make it.
    int table = 0;
    int tableRow = 0;
    int tableCell = 0;
    bool operator==(const RtfParaFormat &) const = default;
};

inline size_t qHash(const RtfParaFormat &f, size_t seed = 0) noexcept {
    size_t h = qHashMulti(seed, int(f.align), f.rightToLeft, f.leftIndent, f.rightIndent,
                          f.firstIndent, f.spaceBefore, f.spaceAfter, int(f.list), f.listLevel,
                          f.listId, f.listStart, f.table, f.tableRow, f.tableCell);
    for (const RtfTab &t : f.tabs)
        h = qHashMulti(h, t.twips, int(t.kind));
    return h;
}

// A picture's bytes as the file had them, in their kind; only PNG and JPEG are shown.
struct RtfPicture {
    enum class Kind : std::uint8_t { Png, Jpeg, Emf, Wmf, Pict, Dib, Bitmap };
    Kind kind = Kind::Png;
    int metafileMode = 0; // \wmetafileN, \wbitmapN
    QByteArray bytes;
    int width = 0, height = 0;         // \picw \pich: the picture's own size
    int goalWidth = 0, goalHeight = 0; // \picwgoal \pichgoal: the size shown, in twips
    int scaleX = 100, scaleY = 100;    // \picscalex \picscaley, percent
    bool operator==(const RtfPicture &) const = default;
};

// A table's own properties; lengths in twips. A table a paragraph names without them (or
// beyond the list) has the defaults: the page's width shared by its columns, a thin border.
struct RtfCellSpan {
    int row = 0, cell = 0; // the first cell
    int rows = 1, cells = 1;
    bool operator==(const RtfCellSpan &) const = default;
};
// The kinds of line a side of a cell's border has, in the order of their words (\\brdrs,
// \\brdrth, ... \\brdrtnthtnlg); the editor draws the nearest of its own.
enum class RtfBorderKind : std::uint8_t {
    None,
    Single,
    Thick,
    Shadow,
    Double,
    Dotted,
    Dash,
    Hairline,
    SmallDash,
    DotDash,
    DotDotDash,
    DashDotStroked,
    Triple,
    Wavy,
    DoubleWavy,
    Inset,
    Outset,
    Emboss,
    Engrave,
    Frame,
    ThickThinSmall,
    ThinThickSmall,
    ThinThickThinSmall,
    ThickThinMedium,
    ThinThickMedium,
    ThinThickThinMedium,
    ThickThinLarge,
    ThinThickLarge,
    ThinThickThinLarge,
};
struct RtfCellSide {
    RtfBorderKind kind = RtfBorderKind::None;
    int width = 0; // twips
    std::optional<QRgb> color;
    bool operator==(const RtfCellSide &) const = default;
};
// A cell whose sides are not all one single line: each side as it was read (top, left,
// bottom, right).
struct RtfCellBorders {
    int row = 0, cell = 0;
    RtfCellSide sides[4];
    bool operator==(const RtfCellBorders &) const = default;
};
struct RtfTableFormat {
    // The table whose cell holds this one (its number, smaller than this table's; 0: none).
    int parent = 0;
    int parentRow = 0, parentCell = 0;
    std::vector<int> widths; // of the columns; empty: shared equally
    // Per row, its cells' widths where they are not the columns' (the note shows the
    // columns'); empty for a row of the columns' widths.
    std::vector<std::vector<int>> rowWidths;
    int border = 10; // the width of the lines round each cell; 0: none
    std::optional<QRgb> borderColor;
    std::vector<RtfCellSpan> spans; // merged cells
    std::vector<RtfCellBorders> cellBorders;
    bool operator==(const RtfTableFormat &) const = default;
};

struct RtfRun {
    QString text;
    int format = 0; // index into RtfContent::formats
};

struct RtfContent {
    std::vector<RtfCharFormat> formats;
    std::vector<RtfRun> runs;
    // Per paragraph, an index into paraFormats, -1 for the default; paragraphs past the end
    // (all of them, in a note without paragraph formats) have the default.
    std::vector<RtfParaFormat> paraFormats;
    std::vector<int> paragraphs;
    std::vector<RtfPicture> pictures;
    // Text that runs may refer to without a copy of their own (QString::fromRawData), read
    // from a document; it lives as long as the content, so a run kept apart from its
    // content must be copied (QString::detach).
    QString textStore;
    std::vector<RtfTableFormat> tables; // by RtfParaFormat::table, from 1
    // The whole text, paragraph breaks as '\n'.
    QString plainText() const;
    const RtfParaFormat *paragraphFormat(std::size_t paragraph) const {
        if (paragraph >= paragraphs.size() || paragraphs[paragraph] < 0) return nullptr;
        return &paraFormats[std::size_t(paragraphs[paragraph])];
    }
    const RtfTableFormat &tableFormat(int table) const {
        static const RtfTableFormat kDefault;
        return table > 0 && std::size_t(table) <= tables.size() ? tables[std::size_t(table) - 1]
                                                                : kDefault;
    }
};
