#pragma once
// The RTF reader's parser, shared by its sources: RtfParser.cpp (the group and control
// word loop, text and characters), RtfParser_words.cpp (what each control word does),
// RtfParser_fonts.cpp (code pages and the font table), RtfParser_fields.cpp (fields
// and notes) and RtfParser_tables.cpp (tables). Only readRtf() uses it.
#include "platform/rtf/RtfCodePages.h"
#include "platform/rtf/RtfContent.h"
#include "platform/rtf/RtfControlWords.h"
#include "platform/rtf/RtfRunBuilder.h"

#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// Names of the parser alone, kept apart from the rest of the program.
namespace rtf_reader {

constexpr int kMaxNoteNumber = 9999;
constexpr int kMaxTableRows = 32767;
constexpr int kMaxOffset = 32767; // of raised or lowered text, in half points
// Tables have at most 63 cells a row; tables in cells are read to this depth, and deeper
// ones' text goes into the cells of the deepest.
constexpr int kMaxTableCells = 63;
constexpr int kMaxTableDepth = 8;

// A table row's definition as it is read: each cell's right edge, merge and sides, and the
// row's own borders (the widest line and the first colour of any side).
struct RtfBorderSide {
    std::uint8_t kind = 0; // RtfBorderKind
    int width = -1;        // -1: none given
    int color = 0;
};
struct RtfRowCell {
    int right = 0;
    std::uint8_t merge = 0; // RtfCellMerge flags
    int border = 0;         // 0: no line on any side
    int borderColor = 0;    // a colour number; 0: automatic
    RtfBorderSide sides[4]; // a cell's own: top, left, bottom, right
};
struct RtfRowDef {
    std::vector<RtfRowCell> cells;
    RtfRowCell next; // the cell whose \cellx is still to come
    RtfRowCell row;  // the row's own borders
    int left = 0;
};

enum class Dest : std::uint8_t {
    Text,
    Skip,
    FontTable,
    ColorTable,
    FieldInstruction,
    Picture,
    ListTable,
    OldNumbering,
    TableRow // {\*\nesttableprops}: a row's definition, no text
};

// GroupState::page for the document's default font.
constexpr std::int8_t kDefaultFontPage = -1;

struct GroupState {
    RtfFormatKey format;
    RtfParaKey para;
    int unicodeSkip = 1;
    Dest dest = Dest::Text;
    std::int8_t page = kDefaultFontPage; // the code page of 8-bit text (RtfCodePages index)
    bool doubleByteRun = false;          // \dbch: \af names the font of the text
    Dest resultDest = Dest::Skip;        // inside an object: where its \result's text goes
};

// A single pass over the bytes with the group states on an explicit stack.
class RtfParser {
  public:
    explicit RtfParser(QByteArrayView bytes)
        : p_(bytes.data()), end_(bytes.data() + bytes.size()) {}
    RtfContent read();

  private:
    GroupState &state() { return stack_.back(); }
    Dest parentDest() const {
        return stack_.size() >= 2 ? stack_[stack_.size() - 2].dest : Dest::Text;
    }
    void openGroup();
    bool closeGroup(); // false once the document's outermost group is closed
    void controlWord();
    void controlSymbol(char c);
    void applyWord(RtfWordInfo info, bool hasParam, int value);
    void textBytes(const char *from, const char *to);
    void byte(unsigned char b);
    // A double-byte character cut off after its first byte by a control word or a group.
    void cutLead() {
        if (lead_ >= 0) {
            lead_ = -1;
            character(0xFFFD);
        }
    }
    void character(char16_t c);
    void pictureSign(unsigned char b); // a byte of Wingdings or Webdings in the document's text
    void unicode(int value);
    void paragraphBreak();
    // Text of the document proper goes out in the paragraph format of the current group.
    RtfRunBuilder &text() {
        const RtfParaKey &para = stack_.back().para;
        if (para.inTable || !openTables_.empty()) return tableText(para);
        out_.setParagraph(para);
        return out_;
    }
    // Tables (RtfParser_tables.cpp). Text in or just after a table: its paragraph is told
    // where in the table it is.
    RtfRunBuilder &tableText(const RtfParaKey &para);
    void tableWord(RtfWordInfo info, int value); // \cell, \row and the words of rows and cells
    int tableDepth(const RtfParaKey &para) const {
        return para.inTable ? std::clamp<int>(para.nesting, 1, kMaxTableDepth) : 0;
    }
    void endCell(int depth);
    void endTablesInCell(int depth);
    bool owesParagraphAfterTable() const;
    bool endParagraphAfterTable();
    void closeTables(std::size_t depth, std::size_t lowest);
    RtfParaKey inOpenCell(RtfParaKey para) const;
    bool besideLastTable(std::size_t level);
    void endRow(int depth, RtfRowDef &def);
    void endBorderSide();
    RtfRowDef &rowDef() { return rowDefs_[state().dest == Dest::TableRow]; }
    void pictureBytes(const char *from, const char *to);
    // Lists.
    void resolveList(RtfParaKey &para) const;
    RtfParaKey &numberedParagraph(); // the paragraph a {\*\pn} group numbers
    bool followedBy(std::string_view word) const;
    void endPicture();
    void commitFont();
    // Code pages: the one 8-bit text decodes by, and the pages of fonts.
    int pageIndex() const;
    RtfCodePage &currentPage() { return pages_.page(pageIndex()); }
    // The format of text decoded from the Symbol (or Wingdings, Webdings) font's bytes: they are
    // Unicode characters now, shown in the document's default font (the font's own glyphs are not
    // at those characters).
    RtfFormatKey symbolTextFormat() const {
        RtfFormatKey f = stack_.back().format;
        f.font = -1;
        return f;
    }
    std::int8_t fontPage(int font) const { return fontPages_.value(font, documentPage_); }
    void updateDefaultPage() { defaultPage_ = fontPage(defaultFont_); }
    // Fields and notes.
    void endInstruction();
    void putNoteMark();
    bool endnoteFollows() const;

    const char *p_;
    const char *end_;
    std::vector<GroupState> stack_;
    std::size_t overflow_ = 0; // groups opened beyond kMaxDepth
    std::int64_t skip_ = 0;    // characters of a \u escape's fallback still to skip
    RtfRunBuilder out_;

    RtfCodePages pages_;
    std::int8_t documentPage_ = RtfCodePages::kAnsi;
    std::int8_t defaultPage_ = RtfCodePages::kAnsi;
    int defaultFont_ = 0;
    QHash<int, std::int8_t> fontPages_; // fonts whose charset or name gives a page of its own
    int lead_ = -1;                     // the lead byte of a double-byte character, or -1

    int tableFont_ = 0;
    QString fontName_;
    int entryPage_ = -1; // the page the font table entry names, -1: none
    int rgb_[3] = {0, 0, 0};
    bool colorSet_ = false;

    RtfTabKind tabKind_ = RtfTabKind::Left; // of the next tab stop
    // Tables: the one being read at each depth from 1 (a cell of each holds the next), with
    // the row and cell of its text and the merges that go on down its columns; the row
    // definitions of the outermost table and of a table in a cell; the border side the
    // border words describe.
    struct OpenTable {
        int table = 0;
        int row = 0, cell = 0;
        std::vector<int> columnSpans; // per column, a span going on down it (index, or -1)
    };
    std::vector<OpenTable> openTables_;
    bool afterInnerTable_ = false; // the paragraph began after a table in its cell
    RtfRowDef rowDefs_[2];
    enum class BorderOf : std::uint8_t { Nothing, Cell, Row } borderOf_ = BorderOf::Nothing;
    RtfBorderSide side_;
    int borderSide_ = 0; // of a cell: top, left, bottom, right
    // The list table: each list's levels by its number, and the list of each \lsN with the
    // numbers its levels start at anew (kNoStart: as the list's own).
    struct ListLevel {
        RtfListStyle style = RtfListStyle::Decimal;
        int start = 1;
    };
    static constexpr int kNoStart = -1;
    std::vector<ListLevel> listLevels_; // of the list being read
    bool overrides_ = false;            // reading the override table
    int overrideList_ = 0;
    std::vector<int> overrideStarts_; // of the override being read, by level
    QHash<int, std::vector<ListLevel>> lists_;
    QHash<int, int> listOfOverride_;
    QHash<int, std::vector<int>> startsOfOverride_;
    RtfPicture picture_;           // the picture being read
    std::size_t pictureDepth_ = 0; // the depth of its group
    int nibble_ = -1;              // a hex digit waiting for its second

    QString instruction_;
    RtfFormatKey instructionFormat_;
    std::size_t shownField_ = 0; // depth of the field whose instruction gave its text
    int notes_[2] = {0, 0};      // footnotes and endnotes so far
    int noteStart_[2] = {1, 1};
    RtfNoteNumbering numbering_[2] = {RtfNoteNumbering::Arabic, RtfNoteNumbering::LowerRoman};
};
} // namespace rtf_reader
