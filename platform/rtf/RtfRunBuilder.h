#pragma once
// The RTF reader's output side: decoded characters collected into runs of one format each,
// and the font and colour tables those formats refer to.
#include "platform/rtf/RtfContent.h"

#include <QHash>
#include <array>
#include <cstdint>
#include <map>
#include <tuple>
#include <unordered_map>

// RTF's size when a document sets none: 12 points.
constexpr int kRtfDefaultHalfPoints = 24;

// A group's character formatting in the document's own terms (font and colour numbers);
// resolved to names and colours only when a run starts.
struct RtfFormatKey {
    enum Flag : std::uint8_t { Bold = 1, Italic = 2, Underline = 4, Strike = 8, Hidden = 16 };
    int font = -1; // -1: the document's default font (\deff)
    int halfPoints = kRtfDefaultHalfPoints;
    int color = 0; // 0: automatic
    std::uint8_t flags = 0;
    RtfUnderline underline = RtfUnderline::Single; // with Underline
    RtfVertical vertical = RtfVertical::Baseline;
    int offset = 0; // \upN, \dnN: half points; 0: \super, \sub
    RtfCaps caps = RtfCaps::None;
    int background = 0; // a colour number; 0: none
    int picture = -1;   // RtfContent::pictures
    bool operator==(const RtfFormatKey &) const = default;
};

// The lists of paragraphs numbered in the older way, one paragraph at a time (\pn): one
// for each style of numbers, below this.
constexpr int kRtfOldList = -1;

// A group's paragraph formatting; lengths in twips.
struct RtfParaKey {
    RtfAlign align = RtfAlign::Start;
    bool rightToLeft = false;
    int leftIndent = 0;
    int rightIndent = 0;
    int firstIndent = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
    int tabs = 0; // a list of the builder's tab stops (addTab); 0: none
    RtfListStyle list = RtfListStyle::None;
    int listLevel = 0;
    int listId = 0;           // \lsN, or below kRtfOldList for numbering of the older kind (\pn)
    int listStart = 1;        // the number of the list's first item
    bool inTable = false;     // \intbl
    std::uint8_t nesting = 0; // \itapN: the depth of a table in cells (0 and 1: the outermost)
    int table = 0, tableRow = 0, tableCell = 0; // where, set by the reader as it goes
    bool operator==(const RtfParaKey &) const = default;
};

struct RtfFormatKeyHash {
    std::size_t operator()(const RtfFormatKey &k) const noexcept;
    std::size_t operator()(const RtfParaKey &k) const noexcept;
};

class RtfRunBuilder {
  public:
    void setDefaultFont(int number) { defaultFont_ = number; }
    void addFont(int number, QString name) { fonts_.insert(number, std::move(name)); }
    void addColor(std::optional<QRgb> color) { colors_.push_back(color); }
    // The list of tab stops `tabs` with one more stop; lists are shared, so a paragraph's
    // format stays a few numbers.
    int addTab(int tabs, RtfTab tab);
    // A table's number, from 1, and its format.
    int addTable(RtfTableFormat table) {
        content_.tables.push_back(std::move(table));
        return int(content_.tables.size());
    }
    RtfTableFormat &table(int number) { return content_.tables[std::size_t(number) - 1]; }
    std::optional<QRgb> color(int number) const {
        return number > 0 && std::size_t(number) < colors_.size() ? colors_[std::size_t(number)]
                                                                  : std::nullopt;
    }
    int addPicture(RtfPicture picture) {
        content_.pictures.push_back(std::move(picture));
        return int(content_.pictures.size()) - 1;
    }
    // The paragraph format of the text that follows; a paragraph has the format in force at
    // its break.
    void setParagraph(const RtfParaKey &para) { para_ = para; }
    const RtfParaKey &paragraph() const { return para_; }
    const RtfParaKey &lastParagraph() const { return lastParagraph_; } // the last one ended

    bool atParagraphStart() const { return last_ == '\n' && !pendingHigh_; }
    void put(const RtfFormatKey &format, char16_t c) {
        flushHigh(format);
        begin(format);
        append(c);
        if (c == '\n') endParagraph();
    }
    // Bytes of text decoded by a code page table; control characters other than tab are
    // dropped.
    void putBytes(const RtfFormatKey &format, const char *from, const char *to,
                  const std::array<char16_t, 256> &codePage);
    // One UTF-16 unit of a \u escape: surrogate halves are paired, lone ones replaced.
    void putUnicode(const RtfFormatKey &format, char16_t unit);
    // Cells are separated by tabs; a row's last cell needs none, so the tab waits for the
    // next text, and the row's end drops it.
    void endCell() { pendingCell_ = true; }
    void endRow(const RtfFormatKey &format) {
        pendingCell_ = false;
        put(format, '\n');
    }
    // A paragraph break unless one was just written (page and section breaks).
    void softBreak(const RtfFormatKey &format) {
        if (last_ != '\n') put(format, '\n');
    }
    // What waits for the next text goes out in the given format before an object that is no
    // text (a picture): a surrogate half without its other half as a character that could
    // not be read, a cell's tab.
    void endText(const RtfFormatKey &format) {
        flushHigh(format);
        if (pendingCell_) begin(format);
    }
    // The content; the document's closing paragraph mark is dropped.
    RtfContent finish();

  private:
    void flushHigh(const RtfFormatKey &format) {
        if (pendingHigh_) {
            pendingHigh_ = 0;
            begin(format);
            append(0xFFFD);
        }
    }
    void begin(const RtfFormatKey &format) {
        if (pendingCell_) {
            pendingCell_ = false;
            begin(format);
            append('\t');
        }
        if (runFormat_ < 0 || !(format == runKey_)) startRun(format);
    }
    void append(char16_t c) {
        if (bufLen_ == kBufSize) flushBuffer();
        buf_[bufLen_++] = c;
        last_ = c;
    }
    void startRun(const RtfFormatKey &format);
    void flushBuffer();
    int intern(const RtfFormatKey &format);
    void endParagraph();

    int defaultFont_ = 0;
    QHash<int, QString> fonts_;
    std::vector<std::optional<QRgb>> colors_;

    RtfContent content_;
    std::unordered_map<RtfFormatKey, int, RtfFormatKeyHash, RtfCountedEqual<RtfFormatKey>> formats_;
    std::unordered_map<RtfCharFormat, int, RtfCharFormatHash, RtfCountedEqual<RtfCharFormat>>
        formatIndex_;
    RtfParaKey para_;
    std::size_t paragraphCount_ = 0;
    std::unordered_map<RtfParaKey, int, RtfFormatKeyHash> paraIndex_;
    QHash<RtfParaFormat, int> paraFormatIndex_;
    std::vector<QList<RtfTab>> tabLists_{{}};
    std::map<std::tuple<int, int, int>, int> tabIndex_;
    RtfFormatKey runKey_;
    int runFormat_ = -1;
    RtfParaKey lastParagraph_;
    bool pendingCell_ = false;
    char16_t pendingHigh_ = 0;
    char16_t last_ = '\n';
    // Text reaches the run's QString in chunks, not a character at a time.
    static constexpr int kBufSize = 4096;
    int bufLen_ = 0;
    std::array<char16_t, kBufSize> buf_;
};
