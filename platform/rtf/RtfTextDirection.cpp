/*
 * Classifies characters by their Unicode direction and uses that to find where a right-to-left
 * stretch starts and ends. Both public functions rest on strengthAt, which also reports how many
 * UTF-16 units to step over.
 */
#include "platform/rtf/RtfTextDirection.h"

namespace {
enum class Strength { Weak, LeftToRight, RightToLeft };

// The direction of the character at i; `length` is 2 for a surrogate pair.
Strength strengthAt(QStringView text, qsizetype i, qsizetype &length) {
    const char16_t c = text[i].unicode();
    length = 1;
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ? Strength::LeftToRight
                                                                    : Strength::Weak;
    char32_t ucs = c;
    // An unpaired surrogate keeps length 1 and is classified by itself, so a scan still moves on.
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        ucs = QChar::surrogateToUcs4(c, text[i + 1].unicode());
        length = 2;
    }
    switch (QChar::direction(ucs)) {
    case QChar::DirR:
    case QChar::DirAL:
        return Strength::RightToLeft;
    case QChar::DirL:
        return Strength::LeftToRight;
    default:
        return Strength::Weak;
    }
}
} // namespace

bool isRightToLeftAt(QStringView text, qsizetype i) {
    qsizetype length;
    return strengthAt(text, i, length) == Strength::RightToLeft;
}

qsizetype rightToLeftEnd(QStringView text, qsizetype start) {
    qsizetype length;
    strengthAt(text, start, length);
    // The first character counts whatever its strength, so the result always lies past start,
    // which must be inside the text.
    qsizetype end = start + length;
    for (qsizetype i = end; i < text.size(); i += length) {
        const Strength s = strengthAt(text, i, length);
        if (s == Strength::LeftToRight) break;
        // Weak characters advance i but not end: two Hebrew letters, a space, "12" and then "a"
        // give 2.
        if (s == Strength::RightToLeft) end = i + length;
    }
    return end;
}
