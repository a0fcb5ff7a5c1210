/*
 * Works out display text from plain values, keeping no state between calls. A field instruction is
 * cut word by word until its display text remains. A note number is clamped, written in its
 * numbering style, then raised as a whole or left plain.
 */
#include "platform/rtf/RtfFieldText.h"

#include <algorithm>

namespace {
// Stops at the first white space, so text with leading space would give an empty word; trimming
// the remainder readies it for the next call.
QStringView takeWord(QStringView &rest) {
    qsizetype i = 0;
    while (i < rest.size() && !rest[i].isSpace())
        ++i;
    const QStringView word = rest.first(i);
    rest = rest.sliced(i).trimmed();
    return word;
}

// Zero means no raised form here; capitals have none, so "XIV" stays plain.
char16_t superscript(QChar c) {
    static constexpr char16_t kDigits[] = {0x2070, 0x00B9, 0x00B2, 0x00B3, 0x2074,
                                           0x2075, 0x2076, 0x2077, 0x2078, 0x2079};
    if (c >= u'0' && c <= u'9') return kDigits[c.unicode() - u'0'];
    switch (c.unicode()) {
    case u'i':
        return 0x2071;
    case u'v':
        return 0x1D5B;
    case u'x':
        return 0x02E3;
    case u'l':
        return 0x02E1;
    case u'c':
        return 0x1D9C;
    case u'd':
        return 0x1D48;
    case u'm':
        return 0x1D50;
    default:
        return 0;
    }
}
} // namespace

QString roman(int n) {
    static constexpr struct {
        int value;
        const char *digits;
    } kRoman[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"},
                  {90, "xc"},  {50, "l"},   {40, "xl"}, {10, "x"},   {9, "ix"},
                  {5, "v"},    {4, "iv"},   {1, "i"}};
    QString out;
    // Values fall and include the subtractive pairs, so taking the largest that fits is enough: 14
    // gives x, then iv.
    for (const auto &r : kRoman)
        for (; n >= r.value; n -= r.value)
            out += QLatin1String(r.digits);
    return out;
}

QString letters(int n) {
    // Past this a number in letters would be longer than most lines.
    constexpr int kMostInLetters = 26 * 30;
    if (n < 1 || n > kMostInLetters) return QString::number(n);
    // Counting from zero keeps z in the first round: 26 gives one z, 28 gives 27 / 26 + 1 = 2
    // letters b.
    return QString((n - 1) / 26 + 1, QChar(u'a' + (n - 1) % 26));
}

QString macroButtonText(QStringView instruction) {
    QStringView rest = instruction.trimmed();
    if (takeWord(rest).compare(u"MACROBUTTON", Qt::CaseInsensitive) != 0) return {};
    takeWord(rest); // the macro's name
    return rest.toString();
}

QString noteMark(int number, RtfNoteNumbering numbering) {
    // Zero and negative numbers are marked as 1; the upper bound keeps Roman marks to at most nine
    // m's for the thousands.
    number = std::clamp(number, 1, 9999);
    QString mark;
    switch (numbering) {
    case RtfNoteNumbering::Arabic:
        mark = QString::number(number);
        break;
    case RtfNoteNumbering::LowerRoman:
        mark = roman(number);
        break;
    case RtfNoteNumbering::UpperRoman:
        mark = roman(number).toUpper();
        break;
    case RtfNoteNumbering::LowerAlpha:
        mark = letters(number);
        break;
    case RtfNoteNumbering::UpperAlpha:
        mark = letters(number).toUpper();
        break;
    }
    QString raised = mark;
    for (QChar &c : raised) {
        c = QChar(superscript(c));
        // One character without a raised form returns the untouched mark, so raised and plain
        // characters never mix.
        if (c.isNull()) return mark;
    }
    return raised;
}
