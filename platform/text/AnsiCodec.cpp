/*
 * Carries Qt strings to and from the standard-library code page conversions, passing lengths
 * explicitly so that embedded nulls survive.
 */
#include "platform/text/AnsiCodec.h"

namespace {
std::u16string_view utf16(QStringView text) {
    // The view borrows the text's storage and must not outlive it.
    return {text.utf16(), size_t(text.size())};
}
QByteArray bytes(const std::string &s) {
    return QByteArray(s.data(), qsizetype(s.size()));
}
} // namespace

QByteArray ansiEncode(QStringView text) {
    return bytes(toAnsi(utf16(text)));
}

std::optional<QByteArray> ansiEncodeExact(QStringView text) {
    if (std::optional<std::string> ansi = toAnsiExact(utf16(text))) return bytes(*ansi);
    return std::nullopt;
}

QByteArray ansiOrUtf8(QStringView text) {
    // One character without a code makes the whole text UTF-8, so the two encodings never mix.
    if (std::optional<QByteArray> ansi = ansiEncodeExact(text)) return *std::move(ansi);
    return text.toUtf8();
}

QString ansiDecode(QByteArrayView bytes) {
    const std::u16string text = fromAnsi({bytes.data(), size_t(bytes.size())});
    return QString(reinterpret_cast<const QChar *>(text.data()), qsizetype(text.size()));
}
