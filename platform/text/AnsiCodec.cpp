#include "platform/text/AnsiCodec.h"

#include <array>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {
// 0x80..0x9F of Windows-1252; the five undefined bytes keep their C1 code points.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
} // namespace

char16_t cp1252ToUnicode(unsigned char byte) {
    return (byte >= 0x80 && byte <= 0x9F) ? kHigh[byte - 0x80] : char16_t(byte);
}

int unicodeToCp1252(char16_t ch) {
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) return ch;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == ch) return 0x80 + i;
    return -1;
}

QByteArray ansiEncode(QStringView text) {
#ifdef Q_OS_WIN
    if (text.isEmpty()) return {};
    const auto *src = reinterpret_cast<const wchar_t *>(text.utf16());
    int n = WideCharToMultiByte(CP_ACP, 0, src, int(text.size()), nullptr, 0, nullptr, nullptr);
    QByteArray out(n, Qt::Uninitialized);
    WideCharToMultiByte(CP_ACP, 0, src, int(text.size()), out.data(), n, nullptr, nullptr);
    return out;
#else
    QByteArray out(text.size(), Qt::Uninitialized);
    char *p = out.data();
    for (QChar c : text) {
        const int b = unicodeToCp1252(c.unicode());
        *p++ = char(b < 0 ? '?' : b);
    }
    return out;
#endif
}

std::optional<QByteArray> ansiEncodeExact(QStringView text) {
#ifdef Q_OS_WIN
    if (text.isEmpty()) return QByteArray();
    const auto *src = reinterpret_cast<const wchar_t *>(text.utf16());
    // A UTF-8 system code page holds every character (and takes no default-character flag).
    if (GetACP() == CP_UTF8) return ansiEncode(text);
    BOOL usedDefault = FALSE;
    const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, src, int(text.size()),
                                      nullptr, 0, nullptr, &usedDefault);
    if (n <= 0 || usedDefault) return std::nullopt;
    QByteArray out(n, Qt::Uninitialized);
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, src, int(text.size()), out.data(), n,
                        nullptr, nullptr);
    return out;
#else
    QByteArray out(text.size(), Qt::Uninitialized);
    char *p = out.data();
    for (QChar c : text) {
        const int b = unicodeToCp1252(c.unicode());
        if (b < 0) return std::nullopt;
        *p++ = char(b);
    }
    return out;
#endif
}

QByteArray ansiOrUtf8(QStringView text) {
    if (std::optional<QByteArray> ansi = ansiEncodeExact(text)) return *std::move(ansi);
    return text.toUtf8();
}

QString ansiDecode(QByteArrayView bytes) {
#ifdef Q_OS_WIN
    if (bytes.isEmpty()) return {};
    int n = MultiByteToWideChar(CP_ACP, 0, bytes.data(), int(bytes.size()), nullptr, 0);
    QString out(n, Qt::Uninitialized);
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), int(bytes.size()),
                        reinterpret_cast<wchar_t *>(out.data()), n);
    return out;
#else
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *p = out.data();
    for (char b : bytes)
        *p++ = QChar(cp1252ToUnicode(static_cast<unsigned char>(b)));
    return out;
#endif
}
