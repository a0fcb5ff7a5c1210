/*
 * Formats dates, times and whole numbers through a QLocale; the time text takes the locale's long
 * format and drops its zone letter before formatting.
 */
#include "platform/text/Formatting.h"

QString standardDateText(const QDate &date, const QLocale &locale) {
    return locale.toString(date, QLocale::ShortFormat);
}

QString withoutTimeZoneField(const QString &format) {
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == u'\'') quoted = !quoted;
        if (!quoted && c == u't') continue;
        out += c;
    }
    // Brackets that held only the zone, and the spaces around it, go with it.
    out.replace(QStringLiteral("()"), QString());
    return out.trimmed();
}

QString standardTimeText(const QTime &time, const QLocale &locale) {
    return locale.toString(time, withoutTimeZoneField(locale.timeFormat(QLocale::LongFormat)));
}

QString groupedNumber(qint64 value, const QLocale &locale) {
    // Adding 1 before negating keeps the lowest qint64 from overflowing: -5 gives 4, then 4 + 1 =
    // 5.
    const QString digits = QString::number(value < 0 ? -(value + 1) + 1ull : quint64(value));
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // With 7 digits the separator falls before i = 1 and i = 4, as in 1,234,567.
        if (i > 0 && (n - i) % 3 == 0) out += locale.groupSeparator();
        out += digits[i];
    }
    return value < 0 ? locale.negativeSign() + out : out;
}
