/*
 * Turns a recovery copy into bytes and back. Both names are escaped to one line each, so the first
 * three line breaks end the format line and the names, and the rest is the note file, unescaped.
 * Writing uses format 2; reading takes both formats.
 */
#include "recovery/RecoveryCopy.h"

namespace {
// Format 2 keeps a line break in a file name as "\n" (and a backslash as "\\"); format 1,
// whose copies may still be left from an older program, had them as they were.
const QByteArray kFormatLine = QByteArrayLiteral("Stikora recovery 2");
const QByteArray kFormatLine1 = QByteArrayLiteral("Stikora recovery 1");

QByteArray oneLine(const QString &text) {
    QByteArray out;
    for (char c : text.toUtf8()) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

QString fromOneLine(const QByteArray &line) {
    QByteArray out;
    for (qsizetype i = 0; i < line.size(); ++i) {
        // Both characters of a pair are consumed together, so "\\n" gives a backslash and an "n",
        // not a line break. A backslash before another character or at the end stays.
        if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '\\' || line[i + 1] == 'n')) {
            out += line[++i] == 'n' ? '\n' : '\\';
            continue;
        }
        out += line[i];
    }
    return QString::fromUtf8(out);
}
} // namespace

QByteArray serializeRecoveryCopy(const RecoveryCopy &copy) {
    return kFormatLine + '\n' + oneLine(copy.currentFile) + '\n' + oneLine(copy.reopenFile) + '\n' +
           copy.noteFile;
}

std::optional<RecoveryCopy> parseRecoveryCopy(const QByteArray &bytes) {
    qsizetype lineEnds[3];
    qsizetype from = 0;
    for (qsizetype &end : lineEnds) {
        end = bytes.indexOf('\n', from);
        if (end < 0) return std::nullopt;
        from = end + 1;
    }
    const QByteArray format = bytes.left(lineEnds[0]);
    if (format != kFormatLine && format != kFormatLine1) return std::nullopt;
    const auto path = [&](qsizetype start, qsizetype end) {
        const QByteArray line = bytes.mid(start, end - start);
        // Unescaping a format 1 name would turn a backslash and "n" in it into a line break.
        return format == kFormatLine ? fromOneLine(line) : QString::fromUtf8(line);
    };
    RecoveryCopy copy;
    copy.currentFile = path(lineEnds[0] + 1, lineEnds[1]);
    copy.reopenFile = path(lineEnds[1] + 1, lineEnds[2]);
    copy.noteFile = bytes.mid(lineEnds[2] + 1);
    // A copy serialized with an empty note file therefore does not parse back.
    if (copy.noteFile.isEmpty()) return std::nullopt;
    return copy;
}
