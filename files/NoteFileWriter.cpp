#include "files/NoteFile.h"

#include "note/NoteState.h"
#include "note/frmMain.h"
#include "platform/text/AnsiCodec.h"

#include <cmath>

namespace {
const QByteArray kCrLf = "\r\n";

// Single-precision numbers in decimal: "." whatever the locale, no point for whole numbers.
QByteArray numberItem(float v) {
    if (v == std::floor(v) && std::fabs(v) < 1e9f) return QByteArray::number(qint64(v));
    return QByteArray::number(double(v), 'g', 7);
}

QByteArray boolItem(bool v) {
    return v ? QByteArrayLiteral("#TRUE#") : QByteArrayLiteral("#FALSE#");
}
} // namespace

QByteArray noteFileBytes(const frmMain &form) {
    const QByteArray rtf = form.rtbBody->TextRTF();
    QByteArray out;
    out.reserve(rtf.size() + 256);
    out += ";Stikora Sticky Notepad " + QByteArray::number(kVersionMajor) + '.' +
           QByteArray::number(kVersionMinor).rightJustified(2, '0') + kCrLf;
    out += ansiEncode(form.Caption()) + kCrLf;
    out += numberItem(form.Left()) + ',' + numberItem(form.Top()) + ',' + numberItem(form.Width()) +
           ',' + numberItem(form.Height()) + ',' +
           QByteArray::number(int32_t(form.rtbBody->BackColor())) + ',' +
           QByteArray::number(NoteState.NoteSize) + kCrLf;
    out += boolItem(NoteState.SizeMinimised) + kCrLf;
    out += boolItem(NoteState.SizeMaximised) + kCrLf;
    out += boolItem(NoteState.OnTop) + kCrLf;
    out += boolItem(NoteState.AlarmOn) + ",\"" + ansiEncode(NoteState.AlarmWave) + '"' + kCrLf;
    out += ansiEncode(NoteState.AlarmTime) + kCrLf;
    out += rtf + kCrLf;
    return out;
}
