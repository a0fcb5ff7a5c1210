#include "platform/rtf/RtfParser.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace rtf_reader {

namespace {
// Deeper groups are read as if they were part of the deepest kept one: the text stays,
// the memory for group states stays bounded.
constexpr std::size_t kMaxDepth = 10000;
constexpr std::ptrdiff_t kMaxWordLength = 32;
constexpr std::int64_t kMaxParameter = 0x7fffffff;
// A field instruction longer than this is not one whose text is shown.
constexpr qsizetype kMaxInstruction = 4096;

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
} // namespace

RtfContent RtfParser::read() {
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
            if (stack_.size() == 1 && overflow_ == 0) endTablesInCell(1);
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
    if (!stack_.empty()) endTablesInCell(1);
    return out_.finish();
}

void RtfParser::openGroup() {
    skip_ = 0;
    cutLead();
    if (stack_.size() >= kMaxDepth)
        ++overflow_;
    else
        stack_.push_back(stack_.back());
}

bool RtfParser::closeGroup() {
    skip_ = 0;
    cutLead();
    if (overflow_ > 0) {
        --overflow_;
        return true;
    }
    if (state().dest == Dest::FontTable) commitFont();
    if (state().dest == Dest::Picture && stack_.size() == pictureDepth_) endPicture();
    if (state().dest == Dest::FieldInstruction && parentDest() != Dest::FieldInstruction)
        endInstruction();
    if (stack_.size() == shownField_) shownField_ = 0;
    stack_.pop_back();
    return !stack_.empty();
}

void RtfParser::controlWord() {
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
        const std::int64_t n = std::clamp<std::int64_t>(param, 0, end_ - p_);
        if (state().dest == Dest::Picture && skip_ == 0) {
            nibble_ = -1;
            picture_.bytes.append(p_, qsizetype(n));
        }
        p_ += n;
    }
    if (skip_ > 0) {
        --skip_; // a control word stands for one character of the \u fallback
        return;
    }
    applyWord(info, hasParam, int(param));
}

void RtfParser::controlSymbol(char c) {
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

void RtfParser::textBytes(const char *from, const char *to) {
    if (skip_ > 0) {
        const std::int64_t n = std::min<std::int64_t>(skip_, to - from);
        skip_ -= n;
        from += n;
    }
    if (from == to) return;
    const GroupState &s = state();
    if (s.dest == Dest::Skip) return;
    if (s.dest == Dest::Picture) return pictureBytes(from, to);
    RtfCodePage &page = currentPage();
    if (page.doubleByte()) {
        for (; from < to; ++from) {
            const unsigned char b = static_cast<unsigned char>(*from);
            if (b >= 0x20 || b == '\t' || lead_ >= 0) byte(b);
        }
    } else if (s.dest == Dest::Text && RtfCodePages::pictureSigns(pageIndex())) {
        // Control characters in the text itself are dropped, as in any font.
        for (; from < to; ++from)
            if (static_cast<unsigned char>(*from) >= 0x20 || *from == '\t')
                pictureSign(static_cast<unsigned char>(*from));
    } else if (s.dest == Dest::Text) {
        text().putBytes(pageIndex() == RtfCodePages::kSymbol ? symbolTextFormat() : s.format, from,
                        to, page.bytes());
    } else {
        for (; from < to; ++from)
            character(page.bytes()[static_cast<unsigned char>(*from)]);
    }
}

void RtfParser::byte(unsigned char b) {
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
        text().put(symbolTextFormat(), page.bytes()[b]);
    } else if (state().dest == Dest::Text && RtfCodePages::pictureSigns(pageIndex())) {
        pictureSign(b);
    } else {
        character(page.bytes()[b]);
    }
}

void RtfParser::character(char16_t c) {
    const GroupState &s = state();
    switch (s.dest) {
    case Dest::Text:
        // A line feed given as a character (\'0a) breaks the paragraph as \par does.
        if (c == '\n')
            paragraphBreak();
        else
            text().put(s.format, c);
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
    case Dest::Picture:
    case Dest::ListTable:
    case Dest::OldNumbering:
    case Dest::TableRow:
        break;
    }
}

void RtfParser::pictureSign(unsigned char b) {
    if (b < 0x20) {
        character(b); // a control character is no sign, as in the Symbol font
        return;
    }
    const char32_t c =
        pageIndex() == RtfCodePages::kWingdings ? wingdingsToUnicode(b) : webdingsToUnicode(b);
    const RtfFormatKey format = symbolTextFormat();
    if (c <= 0xFFFF) {
        text().put(format, char16_t(c));
    } else {
        text().putUnicode(format, QChar::highSurrogate(c));
        out_.putUnicode(format, QChar::lowSurrogate(c));
    }
}

void RtfParser::unicode(int value) {
    skip_ = state().unicodeSkip;
    // Writers store characters above 0x7FFF as negative 16-bit numbers.
    const char16_t unit = char16_t(value < 0 ? value + 65536 : value);
    const GroupState &s = state();
    if (s.dest == Dest::Text) {
        // Also in the Symbol font: a writer that gives its characters as \uN gives them as
        // the font has them (0xF020..0xF0FF), and the font shows them.
        if (unit == '\n')
            paragraphBreak();
        else
            text().putUnicode(s.format, unit);
    } else if (s.dest == Dest::FontTable && unit != 0) {
        fontName_ += QChar(unit);
    } else if (s.dest == Dest::FieldInstruction && unit != 0 && !QChar::isSurrogate(unit)) {
        character(unit);
    }
}

void RtfParser::paragraphBreak() {
    if (state().dest != Dest::Text) return;
    text().put(state().format, '\n');
    if (!out_.paragraph().inTable) closeTables(0, 1);
}

void RtfParser::pictureBytes(const char *from, const char *to) {
    QByteArray &bytes = picture_.bytes;
    for (; from < to; ++from) {
        const int v = hexValue(*from);
        if (v < 0) continue; // white space between the digits
        if (nibble_ < 0) {
            nibble_ = v;
        } else {
            bytes.append(char(nibble_ << 4 | v));
            nibble_ = -1;
        }
    }
}

void RtfParser::endPicture() {
    pictureDepth_ = 0;
    nibble_ = -1;
    RtfPicture picture = std::exchange(picture_, RtfPicture{});
    if (picture.bytes.isEmpty()) return;
    RtfFormatKey format = state().format;
    text().endText(format);
    format.picture = out_.addPicture(std::move(picture));
    // The group's own state is its parent's text state: the picture sits in its text.
    text().put(format, 0xFFFC);
}
} // namespace rtf_reader
