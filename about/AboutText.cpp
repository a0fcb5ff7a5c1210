/*
 * Builds the About box's strings from constants and arguments, keeping no state between calls.
 */
#include "about/AboutText.h"

#include "platform/text/Formatting.h"

QString programLine(int major, int minor) {
    return QStringLiteral("%1, %2.%3")
        .arg(QString::fromUtf8(kFileDescription))
        .arg(major)
        .arg(minor, 2, 10, QLatin1Char('0'));
}

QString revisionText(int revision) {
    return u'.' + QString::number(revision);
}

QString memoryText(quint64 bytes, const QLocale &locale) {
    // Rounds by the remainder, because adding 512 to bytes first could wrap near the 64-bit limit:
    // 1536 gives 2, 1535 gives 1.
    const quint64 kilobytes = bytes / 1024 + (bytes % 1024 >= 512 ? 1 : 0);
    return groupedNumber(qint64(kilobytes), locale) + QStringLiteral(" KB");
}

QString mailLink(const QString &address) {
    return QStringLiteral("mailto:") + address + QStringLiteral("?subject=") +
           QLatin1String(kCompanyName);
}
