#pragma once
// The user's standard text forms of dates, times and grouped numbers, as the program shows
// and inserts them.
#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

// A date without a time of day: the locale's short date form.
QString standardDateText(const QDate &date, const QLocale &locale = QLocale::system());
// A time of day without a date: the locale's long time form (hours, minutes and seconds)
// without its time-zone field, since a time of day alone has no zone.
QString standardTimeText(const QTime &time, const QLocale &locale = QLocale::system());
// A QLocale time format with its unquoted time-zone field (t) and what only framed it
// removed: "h:mm:ss AP t" → "h:mm:ss AP", "H:mm:ss (t)" → "H:mm:ss".
QString withoutTimeZoneField(const QString &format);
// The number in the pattern "###,##0": at least one digit, the digits grouped by three with
// the locale's thousands separator whatever its own grouping rule.
QString groupedNumber(qint64 value, const QLocale &locale = QLocale::system());
