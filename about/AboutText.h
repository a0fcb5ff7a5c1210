#pragma once
// The texts the About box shows: the program's own values and the lines built from the
// version and the machine's memory.
#include "platform/AppInfo.h"

#include <QLocale>
#include <QString>

inline constexpr char kAuthorLine[] = "Written by the Stikora developers";
inline constexpr char kCopyrightLine[] = "Copyright \u00A9 2026 Stikora team";
inline constexpr char kWebAddress[] = "https://stikora.example/";
inline constexpr char kMailAddress[] = "notes@stikora.example";

// "Sticky Notepad, 1.73": the description, the major version and the minor version with at
// least two digits (2 and 5 give "2.05").
QString programLine(int major, int minor);
// "." and the revision without leading zeros: ".1".
QString revisionText(int revision);
// The memory in whole kilobytes (rounded to the nearest), digits grouped by three with the
// locale's thousands separator, then " KB": 33,554,432 bytes give "32,768 KB".
QString memoryText(quint64 bytes, const QLocale &locale = QLocale::system());
// The mail link that opens a new message to `address` with the company name as its subject.
QString mailLink(const QString &address);
