#include "recovery/RecoveryCopy.h"

namespace {
const QByteArray kFormatLine = QByteArrayLiteral("Stikora recovery 1");

// A path on one line: a line break in a file name would end the line early.
QByteArray oneLine(const QString &text) {
    QByteArray bytes = text.toUtf8();
    bytes.replace('\n', ' ');
    return bytes;
}
} // namespace

QByteArray serializeRecoveryCopy(const RecoveryCopy &copy) {
    return kFormatLine + '\n' + oneLine(copy.currentFile) + '\n' + oneLine(copy.reopenFile) +
           '\n' + copy.noteFile;
}

std::optional<RecoveryCopy> parseRecoveryCopy(const QByteArray &bytes) {
    qsizetype lineEnds[3];
    qsizetype from = 0;
    for (qsizetype &end : lineEnds) {
        end = bytes.indexOf('\n', from);
        if (end < 0) return std::nullopt;
        from = end + 1;
    }
    if (bytes.left(lineEnds[0]) != kFormatLine) return std::nullopt;
    RecoveryCopy copy;
    copy.currentFile =
        QString::fromUtf8(bytes.mid(lineEnds[0] + 1, lineEnds[1] - lineEnds[0] - 1));
    copy.reopenFile = QString::fromUtf8(bytes.mid(lineEnds[1] + 1, lineEnds[2] - lineEnds[1] - 1));
    copy.noteFile = bytes.mid(lineEnds[2] + 1);
    if (copy.noteFile.isEmpty()) return std::nullopt;
    return copy;
}
