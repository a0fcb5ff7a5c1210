// Writing a note file: lines 1 to 8 and the body, every line ending with CR LF.
#include "files/NoteFile.h"

#include "platform/AppInfo.h"
#include "platform/text/AnsiCodec.h"

#include <cmath>

namespace {
const QByteArray kCrLf = "\r\n";

// A caption, wave path or alarm time: in the code page when it holds every character, else
// in UTF-8 behind the UTF-8 mark (docs/note-file.md). Line breaks become spaces, so that the
// text stays within its line and the file always reads back.
QByteArray encodeText(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(u'\r', u' ').replace(u'\n', u' ');
    std::optional<QByteArray> ansi = ansiEncodeExact(text);
    // Text whose code-page bytes begin like the mark goes in UTF-8 too, so the reader never
    // takes a code-page text for a UTF-8 one.
    if (ansi && !ansi->startsWith(kUtf8Mark)) return *std::move(ansi);
    return kUtf8Mark + text.toUtf8();
}

// The wave path between double quotes; a quote of the path itself is doubled.
QByteArray quotedItem(const QString &text) {
    return '"' + encodeText(text).replace('"', "\"\"") + '"';
}

// Window positions and sizes in decimal: "." whatever the locale; whole numbers the reader
// can take back (32 bits) in full and without a point, others with the seven digits of a
// single-precision number.
QByteArray numberItem(double v) {
    if (v == std::floor(v) && v >= -2147483648.0 && v < 2147483648.0)
        return QByteArray::number(qint64(v));
    return QByteArray::number(v, 'g', 7);
}

QByteArray boolItem(bool v) {
    return v ? QByteArrayLiteral("#TRUE#") : QByteArrayLiteral("#FALSE#");
}
} // namespace

QByteArray serializeNoteFile(const NoteFileRecord &r) {
    QByteArray out;
    out.reserve(r.body.size() + 256);
    out += ";Stikora Sticky Notepad " + QByteArray::number(kVersionMajor) + '.' +
           QByteArray::number(kVersionMinor).rightJustified(2, '0') + kCrLf;
    out += encodeText(r.caption) + kCrLf;
    out += numberItem(r.left) + ',' + numberItem(r.top) + ',' + numberItem(r.width) + ',' +
           numberItem(r.height) + ',' + QByteArray::number(int32_t(r.backColor)) + ',' +
           QByteArray::number(r.noteSize) + kCrLf;
    out += boolItem(r.sizeMinimised) + kCrLf;
    out += boolItem(r.sizeMaximised) + kCrLf;
    out += boolItem(r.onTop) + kCrLf;
    out += boolItem(r.alarmOn) + ',' + quotedItem(r.alarmWave.value_or(QString())) + kCrLf;
    out += encodeText(r.alarmTime) + kCrLf;
    out += r.body;
    return out;
}
