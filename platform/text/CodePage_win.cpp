// Windows: the system's ANSI code page (CP_ACP).
#include "platform/text/CodePage.h"

#include <windows.h>

namespace {
const wchar_t *wide(std::u16string_view text) {
    // wchar_t has 16 bits on Windows, so the units match. The view need not end in a null, so
    // callers pass the length as well.
    return reinterpret_cast<const wchar_t *>(text.data());
}
} // namespace

std::string toAnsi(std::u16string_view text) {
    // The API treats a length of zero as an error, so empty text is answered first.
    if (text.empty()) return {};
    // The call without a buffer only counts the bytes, which can exceed the number of units in a
    // multi-byte code page. A failure counts as 0 and gives an empty string.
    const int n =
        WideCharToMultiByte(CP_ACP, 0, wide(text), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(size_t(n > 0 ? n : 0), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide(text), int(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::optional<std::string> toAnsiExact(std::u16string_view text) {
    if (text.empty()) return std::string();
    // A UTF-8 system code page holds every character (and takes no default-character flag).
    if (GetACP() == CP_UTF8) return toAnsi(text);
    BOOL usedDefault = FALSE;
    // Without WC_NO_BEST_FIT_CHARS a similar-looking character could be substituted without
    // usedDefault being set.
    const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide(text), int(text.size()),
                                      nullptr, 0, nullptr, &usedDefault);
    if (n <= 0 || usedDefault) return std::nullopt;
    std::string out(size_t(n), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide(text), int(text.size()), out.data(), n,
                        nullptr, nullptr);
    return out;
}

std::u16string fromAnsi(std::string_view bytes) {
    if (bytes.empty()) return {};
    // Several bytes can form one character, so the unit count is asked for, not assumed.
    const int n = MultiByteToWideChar(CP_ACP, 0, bytes.data(), int(bytes.size()), nullptr, 0);
    std::u16string out(size_t(n > 0 ? n : 0), u'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), int(bytes.size()),
                        reinterpret_cast<wchar_t *>(out.data()), n);
    return out;
}
