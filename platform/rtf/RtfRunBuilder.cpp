/*
 * Gathers decoded characters in a fixed buffer and appends them to the last run whenever the
 * buffer fills or the format changes. Each piece of text first settles what is still waiting, a
 * lone high surrogate or a cell's tab, and then makes sure that a run of its format is open.
 * Format keys are resolved against the font and colour tables on first use and remembered, so
 * those tables have to be filled before the text that uses them.
 */
#include "platform/rtf/RtfRunBuilder.h"

#include <algorithm>
#include <utility>

std::size_t RtfFormatKeyHash::operator()(const RtfFormatKey &k) const noexcept {
    std::uint64_t h = std::uint32_t(k.font) * 0x9E3779B97F4A7C15ull;
    h ^= (std::uint64_t(std::uint32_t(k.halfPoints)) << 32 | std::uint32_t(k.color)) +
         0x7F4A7C15ull + (h << 6) + (h >> 2);
    return std::size_t(h ^ k.flags);
}

void RtfRunBuilder::putBytes(const RtfFormatKey &format, const char *from, const char *to,
                             const std::array<char16_t, 256> &codePage) {
    flushHigh(format);
    begin(format);
    while (from < to) {
        // Makes room first, so that n is at least 1 and the loop moves on.
        if (bufLen_ == kBufSize) flushBuffer();
        const std::ptrdiff_t n = std::min<std::ptrdiff_t>(to - from, kBufSize - bufLen_);
        char16_t *out = buf_.data() + bufLen_;
        for (std::ptrdiff_t i = 0; i < n; ++i) {
            const unsigned char b = static_cast<unsigned char>(from[i]);
            *out = codePage[b];
            // Every byte is written, but the position advances only past kept ones, so the next
            // character overwrites a dropped one: 'A', 0x01, 'B' leaves "AB".
            out += (b >= 0x20 || b == '\t');
        }
        bufLen_ = int(out - buf_.data());
        from += n;
    }
    if (bufLen_ > 0) last_ = buf_[bufLen_ - 1];
}

void RtfRunBuilder::putUnicode(const RtfFormatKey &format, char16_t unit) {
    if (unit == 0) return;
    if (QChar::isHighSurrogate(unit)) {
        flushHigh(format);
        // Held back until its other half comes: 0xD83D waits, and 0xDE00 then completes U+1F600 in
        // the run of the second half's format.
        pendingHigh_ = unit;
    } else if (QChar::isLowSurrogate(unit)) {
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
    // Must come before the check below, which looks at the run's text and not at the buffer.
    flushBuffer();
    // Every writer ends the document with a paragraph mark; it closes the last paragraph
    // and is not a line of its own.
    if (!content_.runs.empty() && content_.runs.back().text.endsWith(u'\n')) {
        content_.runs.back().text.chop(1);
        if (content_.runs.back().text.isEmpty()) content_.runs.pop_back();
    }
    if (content_.formats.empty()) content_.formats.emplace_back();
    return std::move(content_);
}

void RtfRunBuilder::startRun(const RtfFormatKey &format) {
    runKey_ = format;
    const int index = intern(format);
    // Another key with the same resolved format continues the open run; runKey_ is already
    // updated, so begin() won't come here again for it.
    if (index == runFormat_) return;
    // The buffered text belongs to the old run and has to reach it before a new one becomes the
    // last.
    flushBuffer();
    runFormat_ = index;
    content_.runs.push_back({QString(), index});
}

void RtfRunBuilder::flushBuffer() {
    // Also keeps back() from being called while there is no run yet.
    if (bufLen_ == 0) return;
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
    // Number 0 and numbers beyond the table leave the colour at its default.
    if (key.color > 0 && std::size_t(key.color) < colors_.size()) f.color = colors_[key.color];
    // Different font or colour numbers may name the same thing; one format for both keeps
    // such runs merged.
    auto same = formatIndex_.constFind(f);
    if (same == formatIndex_.cend()) {
        // The size before push_back is the index the new format gets; f is copied here and moved
        // only afterwards.
        same = formatIndex_.insert(f, int(content_.formats.size()));
        content_.formats.push_back(std::move(f));
    }
    const int index = *same;
    formats_.emplace(key, index);
    return index;
}
