/*
 * Decoded text gathers in a fixed buffer and moves into the current run whenever the buffer fills
 * or the format changes. Character and paragraph formats arrive as compact keys and are resolved
 * once, then shared by index, in two steps: key to index, then resolved format to index, so
 * different keys with the same meaning end up as one. Paragraph formats are recorded at each
 * break, apart from the text. Fonts and colours must be added before text that uses them, because
 * a resolved key is cached for good. finish() comes last and moves the content out.
 */
#include "platform/rtf/RtfRunBuilder.h"

#include <algorithm>
#include <utility>

std::size_t RtfFormatKeyHash::operator()(const RtfFormatKey &k) const noexcept {
    // The cast through 32 bits keeps a font of -1 from sign-extending over the whole word.
    std::uint64_t h = std::uint32_t(k.font) * 0x9E3779B97F4A7C15ull;
    h ^= (std::uint64_t(std::uint32_t(k.halfPoints)) << 32 | std::uint32_t(k.color)) +
         0x7F4A7C15ull + (h << 6) + (h >> 2);
    h ^= std::uint64_t(k.flags) | std::uint64_t(k.underline) << 8 |
         std::uint64_t(k.vertical) << 16 | std::uint64_t(k.caps) << 24;
    h ^= (std::uint64_t(std::uint32_t(k.background)) << 32 | std::uint32_t(k.picture)) *
         0xC2B2AE3D27D4EB4Full;
    h ^= std::uint64_t(std::uint32_t(k.offset)) << 40;
    return std::size_t(h);
}

// inTable and nesting are left out of the hash: keys differing only there collide, and equality
// still tells them apart.
std::size_t RtfFormatKeyHash::operator()(const RtfParaKey &k) const noexcept {
    std::uint64_t h = std::uint64_t(k.align) | std::uint64_t(k.rightToLeft) << 8;
    for (int v :
         {k.leftIndent, k.rightIndent, k.firstIndent, k.spaceBefore, k.spaceAfter, k.tabs,
          int(k.list), k.listLevel, k.listId, k.listStart, k.table, k.tableRow, k.tableCell})
        h = (h ^ std::uint32_t(v)) * 0x100000001B3ull;
    return std::size_t(h);
}

int RtfRunBuilder::addTab(int tabs, RtfTab tab) {
    // Word processors keep at most 64 stops a paragraph; more would make each one a copy of
    // a long list.
    constexpr qsizetype kMaxTabs = 64;
    if (tabLists_[std::size_t(tabs)].size() >= kMaxTabs) return tabs;
    // A list is identified by its parent list and the stop added. Adding a stop at 720 to list 0
    // may give list 1; the same call again returns 1 without a new list.
    const auto key = std::make_tuple(tabs, tab.twips, int(tab.kind));
    if (auto it = tabIndex_.find(key); it != tabIndex_.end()) return it->second;
    QList<RtfTab> list = tabLists_[std::size_t(tabs)];
    list.append(tab);
    tabLists_.push_back(std::move(list));
    const int index = int(tabLists_.size()) - 1;
    tabIndex_.emplace(key, index);
    return index;
}

void RtfRunBuilder::endParagraph() {
    lastParagraph_ = para_;
    int index = -1;
    // A paragraph with the default key keeps index -1 and needs no format.
    if (!(para_ == RtfParaKey{})) {
        auto it = paraIndex_.find(para_);
        if (it == paraIndex_.end()) {
            RtfParaFormat f;
            f.align = para_.align;
            f.rightToLeft = para_.rightToLeft;
            f.leftIndent = para_.leftIndent;
            f.rightIndent = para_.rightIndent;
            f.firstIndent = para_.firstIndent;
            f.spaceBefore = para_.spaceBefore;
            f.spaceAfter = para_.spaceAfter;
            f.tabs = tabLists_[std::size_t(para_.tabs)];
            if (para_.inTable) {
                f.table = para_.table;
                f.tableRow = para_.tableRow;
                f.tableCell = para_.tableCell;
            }
            if (para_.list != RtfListStyle::None) {
                // A list item's indents are the list's own.
                f.list = para_.list;
                f.listLevel = para_.listLevel;
                f.listId = para_.listId;
                f.listStart = para_.listStart;
                f.leftIndent = f.firstIndent = 0;
            }
            // A left-to-right paragraph's start is its left; a right-to-left one's its right.
            if (f.align == RtfAlign::Left && !f.rightToLeft) f.align = RtfAlign::Start;
            if (f.align == RtfAlign::Start && f.rightToLeft) f.align = RtfAlign::Right;
            // Different keys can give equal formats, for instance when table numbers differ
            // outside a table, so the format itself is looked up too.
            auto same = paraFormatIndex_.constFind(f);
            if (same == paraFormatIndex_.cend()) {
                same = paraFormatIndex_.insert(f, int(content_.paraFormats.size()));
                content_.paraFormats.push_back(std::move(f));
            }
            it = paraIndex_.emplace(para_, *same).first;
        }
        index = it->second;
        // The list stays empty until some paragraph has a format. If the third is the first such,
        // two entries of -1 are filled in before it, keeping positions equal to paragraph numbers.
        if (content_.paragraphs.size() < paragraphCount_)
            content_.paragraphs.resize(paragraphCount_, -1);
    }
    if (index >= 0 || !content_.paragraphs.empty()) content_.paragraphs.push_back(index);
    ++paragraphCount_;
}

void RtfRunBuilder::putBytes(const RtfFormatKey &format, const char *from, const char *to,
                             const std::array<char16_t, 256> &codePage) {
    flushHigh(format);
    begin(format);
    while (from < to) {
        if (bufLen_ == kBufSize) flushBuffer();
        const std::ptrdiff_t n = std::min<std::ptrdiff_t>(to - from, kBufSize - bufLen_);
        char16_t *out = buf_.data() + bufLen_;
        for (std::ptrdiff_t i = 0; i < n; ++i) {
            const unsigned char b = static_cast<unsigned char>(from[i]);
            *out = codePage[b];
            // The character is written regardless, but the position advances only for a kept byte,
            // so the next one overwrites a dropped one. The test is on the byte, not on what it
            // decodes to.
            out += (b >= 0x20 || b == '\t');
        }
        bufLen_ = int(out - buf_.data());
        from += n;
    }
    // The loop bypasses append(), so last_ has to be brought up to date here.
    if (bufLen_ > 0) last_ = buf_[bufLen_ - 1];
}

void RtfRunBuilder::putUnicode(const RtfFormatKey &format, char16_t unit) {
    if (unit == 0) return;
    if (QChar::isHighSurrogate(unit)) {
        flushHigh(format);
        pendingHigh_ = unit;
    } else if (QChar::isLowSurrogate(unit)) {
        // No flushHigh() here, as it would replace the waiting half: 0xD83D followed by 0xDE00
        // must go out as a pair.
        begin(format);
        if (pendingHigh_) {
            append(std::exchange(pendingHigh_, 0));
            append(unit);
        } else {
            append(0xFFFD);
        }
    } else {
        put(format, unit);
    }
}

RtfContent RtfRunBuilder::finish() {
    if (pendingHigh_) flushHigh(runKey_);
    // The checks below look at the run's text, so buffered characters have to be there first.
    flushBuffer();
    // The last paragraph has no break of its own unless the document closed it.
    if (content_.runs.empty() || !content_.runs.back().text.endsWith(u'\n')) endParagraph();
    // Every writer ends the document with a paragraph mark; it closes the last paragraph
    // and is not a line of its own.
    if (!content_.runs.empty() && content_.runs.back().text.endsWith(u'\n')) {
        // Only one mark goes: "a\n\n" becomes "a\n".
        content_.runs.back().text.chop(1);
        if (content_.runs.back().text.isEmpty()) content_.runs.pop_back();
    }
    // Trailing entries of -1 carry no information, since a paragraph past the end of the list has
    // no format either.
    while (!content_.paragraphs.empty() && content_.paragraphs.back() < 0)
        content_.paragraphs.pop_back();
    if (content_.formats.empty()) content_.formats.emplace_back();
    return std::move(content_);
}

void RtfRunBuilder::startRun(const RtfFormatKey &format) {
    runKey_ = format;
    const int index = intern(format);
    // The key changed but resolves to the format in use, so the run simply continues.
    if (index == runFormat_) return;
    // Buffered text belongs to the previous run and must go out before a new one becomes the last.
    flushBuffer();
    runFormat_ = index;
    content_.runs.push_back({QString(), index});
}

void RtfRunBuilder::flushBuffer() {
    if (bufLen_ == 0) return;
    // A run exists here, because begin() comes before anything is buffered.
    content_.runs.back().text.append(reinterpret_cast<const QChar *>(buf_.data()), bufLen_);
    bufLen_ = 0;
}

int RtfRunBuilder::intern(const RtfFormatKey &key) {
    if (auto it = formats_.find(key); it != formats_.end()) return it->second;
    RtfCharFormat f;
    f.fontName = fonts_.value(key.font < 0 ? defaultFont_ : key.font);
    f.halfPoints = key.halfPoints;
    f.bold = key.flags & RtfFormatKey::Bold;
    f.italic = key.flags & RtfFormatKey::Italic;
    f.underline = key.flags & RtfFormatKey::Underline;
    f.strike = key.flags & RtfFormatKey::Strike;
    f.hidden = key.flags & RtfFormatKey::Hidden;
    // The kind is copied only when underlining is on, so a leftover kind does not split runs that
    // look alike.
    if (f.underline) f.underlineKind = key.underline;
    f.vertical = key.vertical;
    if (key.vertical != RtfVertical::Baseline) f.verticalOffset = key.offset;
    f.caps = key.caps;
    f.picture = key.picture;
    if (key.color > 0 && std::size_t(key.color) < colors_.size()) f.color = colors_[key.color];
    if (key.background > 0 && std::size_t(key.background) < colors_.size())
        f.background = colors_[key.background];
    // Different font or colour numbers may name the same thing; one format for both keeps
    // such runs merged.
    const auto [same, added] = formatIndex_.try_emplace(f, int(content_.formats.size()));
    // try_emplace copied f into the index, so it can still be moved from here.
    if (added) content_.formats.push_back(std::move(f));
    const int index = same->second;
    formats_.emplace(key, index);
    return index;
}
