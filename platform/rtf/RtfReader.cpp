#include "platform/rtf/RtfReader.h"

#include "platform/rtf/RtfCodePages.h"
#include "platform/rtf/RtfControlWords.h"
#include "platform/rtf/RtfFieldText.h"
#include "platform/rtf/RtfRunBuilder.h"
#include "platform/text/AnsiCodec.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace {
// Deeper groups are read as if they were part of the deepest kept one: the text stays,
// the memory for group states stays bounded.
constexpr std::size_t kMaxDepth = 10000;
constexpr std::ptrdiff_t kMaxWordLength = 32;
constexpr std::int64_t kMaxParameter = 0x7fffffff;
// A field instruction longer than this is not one whose text is shown.
constexpr qsizetype kMaxInstruction = 4096;
// How far after a note mark the reader looks for the note, to tell an endnote.
constexpr std::ptrdiff_t kNoteLookAhead = 200;
constexpr int kMaxNoteNumber = 9999;

enum class Dest : std::uint8_t { Text, Skip, FontTable, ColorTable, FieldInstruction };

// GroupState::page for the document's default font.
constexpr std::int8_t kDefaultFontPage = -1;

struct GroupState {
    RtfFormatKey format;
    int unicodeSkip = 1;
    Dest dest = Dest::Text;
    std::int8_t page = kDefaultFontPage; // the code page of 8-bit text (RtfCodePages index)
    bool doubleByteRun = false;          // \dbch: \af names the font of the text
};

constexpr std::array<bool, 256> makeSpecial() {
    std::array<bool, 256> t{};
    t['\\'] = t['{'] = t['}'] = t['\r'] = t['\n'] = true;
    return t;
}
constexpr std::array<bool, 256> kSpecial = makeSpecial();

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int hexValue(char c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A single pass over the bytes with the group states on an explicit stack.
class Reader {
  public:
    explicit Reader(QByteArrayView bytes) : p_(bytes.data()), end_(bytes.data() + bytes.size()) {}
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
    void unicode(int value);
    void paragraphBreak();
    void commitFont();
    // Code pages: the one 8-bit text decodes by, and the pages of fonts.
    int pageIndex() const;
    RtfCodePage &currentPage() { return pages_.page(pageIndex()); }
    // The format of text decoded from the Symbol font's bytes: they are Unicode characters
    // now, shown in the document's default font (the font's own glyphs are not at those
    // characters).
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

    QString instruction_;
    RtfFormatKey instructionFormat_;
    std::size_t shownField_ = 0; // depth of the field whose instruction gave its text
    int notes_[2] = {0, 0};      // footnotes and endnotes so far
    int noteStart_[2] = {1, 1};
    RtfNoteNumbering numbering_[2] = {RtfNoteNumbering::Arabic, RtfNoteNumbering::LowerRoman};
};

RtfContent Reader::read() {
    // looksLikeRtf() has seen that only white space comes before the opening brace.
    while (p_ < end_ && *p_ != '{')
        ++p_;
    if (p_ == end_) return out_.finish();
    ++p_;
    stack_.reserve(64);
    stack_.emplace_back();
    while (p_ < end_) {
        const char c = *p_;
        if (c == '{') {
            ++p_;
            openGroup();
        } else if (c == '}') {
            ++p_;
            if (!closeGroup()) break;
        } else if (c == '\\') {
            if (++p_ == end_) break;
            if (isLetter(*p_))
                controlWord();
            else
                controlSymbol(*p_++);
        } else if (c == '\r' || c == '\n') {
            ++p_;
        } else {
            const char *q = p_;
            while (q < end_ && !kSpecial[static_cast<unsigned char>(*q)])
                ++q;
            textBytes(p_, q);
            p_ = q;
        }
    }
    return out_.finish();
}

void Reader::openGroup() {
    skip_ = 0;
    cutLead();
    if (stack_.size() >= kMaxDepth)
        ++overflow_;
    else
        stack_.push_back(stack_.back());
}

bool Reader::closeGroup() {
    skip_ = 0;
    cutLead();
    if (overflow_ > 0) {
        --overflow_;
        return true;
    }
    if (state().dest == Dest::FontTable) commitFont();
    if (state().dest == Dest::FieldInstruction && parentDest() != Dest::FieldInstruction)
        endInstruction();
    if (stack_.size() == shownField_) shownField_ = 0;
    stack_.pop_back();
    return !stack_.empty();
}

void Reader::controlWord() {
    cutLead();
    const char *name = p_;
    while (p_ < end_ && isLetter(*p_))
        ++p_;
    const std::ptrdiff_t length = p_ - name;
    const bool negative = p_ + 1 < end_ && *p_ == '-' && isDigit(p_[1]);
    if (negative) ++p_;
    bool hasParam = false;
    std::int64_t param = 0;
    for (; p_ < end_ && isDigit(*p_); ++p_) {
        hasParam = true;
        param = std::min(param * 10 + (*p_ - '0'), kMaxParameter);
    }
    if (negative) param = -param;
    if (p_ < end_ && *p_ == ' ') ++p_;
    const RtfWordInfo info = length <= kMaxWordLength
                                 ? lookupRtfWord(std::string_view(name, std::size_t(length)))
                                 : RtfWordInfo{};
    if (info.word == RtfWord::Binary) {
        // The data is skipped whatever the state; a negative count is no data at all.
        p_ += std::clamp<std::int64_t>(param, 0, end_ - p_);
    }
    if (skip_ > 0) {
        --skip_; // a control word stands for one character of the \u fallback
        return;
    }
    applyWord(info, hasParam, int(param));
}

void Reader::applyWord(RtfWordInfo info, bool hasParam, int value) {
    GroupState &s = state();
    RtfFormatKey &f = s.format;
    auto setFlag = [&](std::uint8_t flag, bool on) {
        f.flags = on ? (f.flags | flag) : (f.flags & ~flag);
    };
    const bool on = !hasParam || value != 0;
    switch (info.word) {
    case RtfWord::FontTable:
    case RtfWord::ColorTable:
        if (s.dest != Dest::Skip)
            s.dest = info.word == RtfWord::FontTable ? Dest::FontTable : Dest::ColorTable;
        break;
    case RtfWord::Skip:
        s.dest = Dest::Skip;
        break;
    case RtfWord::FieldInstruction:
        s.dest = parentDest() == Dest::Text ? Dest::FieldInstruction : Dest::Skip;
        instruction_.clear();
        break;
    case RtfWord::FieldResult:
        // Also inside {\*...}: the result is what the field shows, unless its instruction
        // already gave the text.
        s.dest = stack_.size() - 1 == shownField_ ? Dest::Skip : parentDest();
        break;
    case RtfWord::DefaultFont:
        out_.setDefaultFont(value);
        defaultFont_ = value;
        updateDefaultPage();
        break;
    case RtfWord::AnsiCodePage:
    case RtfWord::DocumentCharset: {
        const int page =
            RtfCodePages::indexOf(info.word == RtfWord::AnsiCodePage ? value : info.ch);
        documentPage_ = std::int8_t(page < 0 ? RtfCodePages::kAnsi : page);
        updateDefaultPage();
        break;
    }
    case RtfWord::UnicodeSkip:
        s.unicodeSkip = std::max(0, value);
        break;
    case RtfWord::Unicode:
        unicode(value);
        break;
    case RtfWord::Plain:
        f = RtfFormatKey{};
        s.page = kDefaultFontPage;
        s.doubleByteRun = false;
        break;
    case RtfWord::Bold:
        setFlag(RtfFormatKey::Bold, on);
        break;
    case RtfWord::Italic:
        setFlag(RtfFormatKey::Italic, on);
        break;
    case RtfWord::Underline:
    case RtfWord::UnderlineNone:
        setFlag(RtfFormatKey::Underline, on && info.word == RtfWord::Underline);
        break;
    case RtfWord::Strike:
        setFlag(RtfFormatKey::Strike, on);
        break;
    case RtfWord::Color:
        f.color = std::max(0, value);
        break;
    case RtfWord::Font:
        if (s.dest == Dest::FontTable) {
            commitFont();
            tableFont_ = value;
        } else {
            f.font = value;
            s.page = fontPage(value);
        }
        break;
    case RtfWord::AssociatedFont:
        if (s.doubleByteRun && s.dest != Dest::FontTable) s.page = fontPage(value);
        break;
    case RtfWord::DoubleByteRun:
    case RtfWord::SingleByteRun:
        s.doubleByteRun = info.word == RtfWord::DoubleByteRun;
        break;
    case RtfWord::FontCharset:
        if (s.dest == Dest::FontTable) {
            const int codePage = rtfCharsetCodePage(value);
            entryPage_ = codePage ? RtfCodePages::indexOf(codePage) : -1;
        }
        break;
    case RtfWord::FontCodePage:
        if (s.dest == Dest::FontTable) entryPage_ = RtfCodePages::indexOf(value);
        break;
    case RtfWord::FontSize:
        f.halfPoints = hasParam ? std::max(0, value) : kRtfDefaultHalfPoints;
        break;
    case RtfWord::Red:
    case RtfWord::Green:
    case RtfWord::Blue:
        if (s.dest == Dest::ColorTable) {
            rgb_[int(info.word) - int(RtfWord::Red)] = std::clamp(value, 0, 255);
            colorSet_ = true;
        }
        break;
    case RtfWord::Par:
    case RtfWord::Line:
        paragraphBreak();
        break;
    case RtfWord::Sect:
    case RtfWord::Page:
        if (s.dest == Dest::Text) out_.softBreak(f);
        break;
    case RtfWord::Tab:
        character('\t');
        break;
    case RtfWord::Cell:
        if (s.dest == Dest::Text) out_.endCell();
        break;
    case RtfWord::Row:
        if (s.dest == Dest::Text) out_.endRow(f);
        break;
    case RtfWord::NoteMark:
        if (s.dest == Dest::Text) putNoteMark();
        break;
    case RtfWord::FootnoteNumbering:
    case RtfWord::EndnoteNumbering:
        numbering_[info.word == RtfWord::EndnoteNumbering] = RtfNoteNumbering(info.ch);
        break;
    case RtfWord::FootnoteStart:
    case RtfWord::EndnoteStart:
        noteStart_[info.word == RtfWord::EndnoteStart] = std::clamp(value, 1, kMaxNoteNumber);
        break;
    case RtfWord::Char:
        character(info.ch);
        break;
    default:
        break;
    }
}

void Reader::controlSymbol(char c) {
    if (c == '\'') {
        const int hi = p_ < end_ ? hexValue(*p_) : -1;
        const int lo = p_ + 1 < end_ ? hexValue(p_[1]) : -1;
        if (hi < 0 || lo < 0) {
            if (hi >= 0) ++p_; // a broken escape is dropped, not read as text
            return;
        }
        p_ += 2;
        if (skip_ > 0)
            --skip_;
        else
            byte(static_cast<unsigned char>(hi * 16 + lo));
        return;
    }
    if (skip_ > 0) {
        --skip_;
        return;
    }
    switch (c) {
    case '\\':
    case '{':
    case '}':
        // Bytes like any other: the Symbol font has a character of its own for '\\', and
        // they can be the second byte of a double-byte character.
        byte(static_cast<unsigned char>(c));
        break;
    case '\t':
        character(char16_t(c));
        break;
    case '~':
        character(0x00A0); // non-breaking space
        break;
    case '-':
        character(0x00AD); // optional hyphen
        break;
    case '_':
        character(0x2011); // non-breaking hyphen
        break;
    case '*':
        // The group is a destination this reader may not know; none of those is text.
        state().dest = Dest::Skip;
        break;
    case '\r':
    case '\n':
        paragraphBreak();
        break;
    default:
        break;
    }
}

void Reader::textBytes(const char *from, const char *to) {
    if (skip_ > 0) {
        const std::int64_t n = std::min<std::int64_t>(skip_, to - from);
        skip_ -= n;
        from += n;
    }
    if (from == to) return;
    const GroupState &s = state();
    if (s.dest == Dest::Skip) return;
    RtfCodePage &page = currentPage();
    if (page.doubleByte()) {
        for (; from < to; ++from) {
            const unsigned char b = static_cast<unsigned char>(*from);
            if (b >= 0x20 || b == '\t' || lead_ >= 0) byte(b);
        }
    } else if (s.dest == Dest::Text) {
        out_.putBytes(pageIndex() == RtfCodePages::kSymbol ? symbolTextFormat() : s.format, from,
                      to, page.bytes());
    } else {
        for (; from < to; ++from)
            character(page.bytes()[static_cast<unsigned char>(*from)]);
    }
}

void Reader::byte(unsigned char b) {
    if (state().dest == Dest::Skip) return;
    RtfCodePage &page = currentPage();
    if (lead_ >= 0) {
        char16_t out[4];
        const int n = page.decodePair(static_cast<unsigned char>(lead_), b, out);
        lead_ = -1;
        for (int i = 0; i < n; ++i)
            character(out[i]);
    } else if (page.isLead(b)) {
        lead_ = b;
    } else if (b >= 0x20 && state().dest == Dest::Text && pageIndex() == RtfCodePages::kSymbol) {
        out_.put(symbolTextFormat(), page.bytes()[b]);
    } else {
        character(page.bytes()[b]);
    }
}

int Reader::pageIndex() const {
    const GroupState &s = stack_.back();
    if (s.dest == Dest::FontTable)
        // A font's name is in its own code page; a symbol font's name in the document's.
        return entryPage_ >= 0 && entryPage_ != RtfCodePages::kSymbol ? entryPage_ : documentPage_;
    return s.page == kDefaultFontPage ? defaultPage_ : s.page;
}

void Reader::character(char16_t c) {
    const GroupState &s = state();
    switch (s.dest) {
    case Dest::Text:
        out_.put(s.format, c);
        break;
    case Dest::FontTable:
        if (c == ';')
            commitFont();
        else
            fontName_ += QChar(c);
        break;
    case Dest::ColorTable:
        // An entry without components is the automatic colour.
        if (c == ';') {
            out_.addColor(colorSet_ ? std::optional<QRgb>(qRgb(rgb_[0], rgb_[1], rgb_[2]))
                                    : std::nullopt);
            rgb_[0] = rgb_[1] = rgb_[2] = 0;
            colorSet_ = false;
        }
        break;
    case Dest::FieldInstruction:
        if (instruction_.isEmpty()) instructionFormat_ = s.format;
        if (instruction_.size() < kMaxInstruction) instruction_ += QChar(c);
        break;
    case Dest::Skip:
        break;
    }
}

void Reader::unicode(int value) {
    skip_ = state().unicodeSkip;
    // Writers store characters above 0x7FFF as negative 16-bit numbers.
    const char16_t unit = char16_t(value < 0 ? value + 65536 : value);
    const GroupState &s = state();
    if (s.dest == Dest::Text) {
        // Also in the Symbol font: a writer that gives its characters as \uN gives them as
        // the font has them (0xF020..0xF0FF), and the font shows them.
        out_.putUnicode(s.format, unit);
    } else if (s.dest == Dest::FontTable && unit != 0) {
        fontName_ += QChar(unit);
    } else if (s.dest == Dest::FieldInstruction && unit != 0 && !QChar::isSurrogate(unit)) {
        character(unit);
    }
}

void Reader::paragraphBreak() {
    if (state().dest == Dest::Text) out_.put(state().format, '\n');
}

void Reader::commitFont() {
    QString name = fontName_.trimmed();
    fontName_.clear();
    int page = std::exchange(entryPage_, -1);
    // The Symbol font by name, or a nameless symbol font; other symbol fonts (pictures,
    // dingbats) keep their bytes' letters.
    if (isSymbolFontName(name))
        page = RtfCodePages::kSymbol;
    else if (page == RtfCodePages::kSymbol && !name.isEmpty())
        page = RtfCodePages::kAnsi;
    if (page >= 0) {
        fontPages_.insert(tableFont_, std::int8_t(page));
        if (tableFont_ == defaultFont_) updateDefaultPage();
    }
    if (!name.isEmpty()) out_.addFont(tableFont_, std::move(name));
}

void Reader::endInstruction() {
    const QString text = macroButtonText(instruction_);
    instruction_.clear();
    if (text.isEmpty()) return;
    for (QChar c : text)
        out_.put(instructionFormat_, c.unicode());
    shownField_ = stack_.size() - 1;
}

void Reader::putNoteMark() {
    const int kind = endnoteFollows() ? 1 : 0;
    const int number = noteStart_[kind] + notes_[kind];
    notes_[kind] = std::min(notes_[kind] + 1, kMaxNoteNumber);
    const QString mark = noteMark(number, numbering_[kind]);
    for (QChar c : mark)
        character(c.unicode());
}

// The mark comes before its note: an endnote's destination says so at its start.
bool Reader::endnoteFollows() const {
    const std::string_view ahead(p_, std::size_t(std::min(end_ - p_, kNoteLookAhead)));
    const std::size_t note = ahead.find("\\footnote");
    if (note == std::string_view::npos) return false;
    std::string_view rest = ahead.substr(note + 9);
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\r' || rest.front() == '\n'))
        rest.remove_prefix(1);
    return rest.substr(0, 7) == "\\ftnalt";
}
} // namespace

bool looksLikeRtf(QByteArrayView bytes) {
    qsizetype i = 0;
    while (i < bytes.size() && (bytes[i] == ' ' || (bytes[i] >= '\t' && bytes[i] <= '\r')))
        ++i;
    return bytes.sliced(i).startsWith("{\\rtf");
}

RtfContent readRtf(QByteArrayView bytes) {
    if (looksLikeRtf(bytes)) return Reader(bytes).read();
    // Plain text in the ANSI code page; any of CR LF, CR and LF ends a line.
    RtfContent content;
    content.formats.emplace_back();
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *const start = reinterpret_cast<char16_t *>(text.data());
    char16_t *out = start;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b == '\r') {
            *out++ = '\n';
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else {
            *out++ = cp1252ToUnicode(b);
        }
    }
    text.truncate(out - start);
    if (!text.isEmpty()) content.runs.push_back({std::move(text), 0});
    return content;
}
