/*
 * Turns typed hour and minute fields into a zero-padded time and cleans line breaks out of a
 * title.
 */
#include "properties/AlarmFields.h"

std::optional<int> alarmFieldNumber(const QString &text, int highest) {
    // Two characters at most keep n within 99.
    if (text.isEmpty() || text.size() > 2) return std::nullopt;
    int n = 0;
    for (QChar c : text) {
        // Any script's decimal digits: a field typed with an input method may hold them.
        const int d = c.digitValue();
        // isDigit keeps out number characters that are not decimal digits, such as a superscript
        // two.
        if (d < 0 || !c.isDigit()) return std::nullopt;
        n = n * 10 + d;
    }
    if (n > highest) return std::nullopt;
    return n;
}

std::optional<QString> alarmTimeOf(const QString &hour, const QString &minute) {
    const std::optional<int> h = alarmFieldNumber(hour, 23);
    const std::optional<int> m = alarmFieldNumber(minute, 59);
    if (!h || !m) return std::nullopt;
    // Hour "9" and minute "5" give "09:05".
    return QStringLiteral("%1:%2").arg(*h, 2, 10, QChar(u'0')).arg(*m, 2, 10, QChar(u'0'));
}

QValidator::State SingleLineValidator::validate(QString &input, int &pos) const {
    for (qsizetype i = 0; i < input.size(); ++i) {
        if (input[i] != u'\r' && input[i] != u'\n') continue;
        if (input[i] == u'\r' && i + 1 < input.size() && input[i + 1] == u'\n') {
            // With the cursor at 3 in "a\r\nb", the text becomes "a b" and the cursor moves to 2,
            // still before the b.
            input.remove(i + 1, 1);
            if (pos > i + 1) --pos;
        }
        input[i] = u' ';
    }
    return Acceptable;
}
