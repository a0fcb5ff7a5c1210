// Systems without an ANSI code page of their own: Windows-1252.
#include "platform/text/CodePage.h"

std::string toAnsi(std::u16string_view text) {
    // Each UTF-16 unit gives exactly one byte, so the size is known beforehand; a surrogate pair
    // becomes two question marks.
    std::string out(text.size(), '\0');
    char *p = out.data();
    for (char16_t c : text) {
        const int b = unicodeToCp1252(c);
        *p++ = char(b < 0 ? '?' : b);
    }
    return out;
}

std::optional<std::string> toAnsiExact(std::u16string_view text) {
    std::string out(text.size(), '\0');
    char *p = out.data();
    for (char16_t c : text) {
        const int b = unicodeToCp1252(c);
        // The first character without a byte discards what was converted so far. Empty text gives
        // an empty string, not nullopt.
        if (b < 0) return std::nullopt;
        *p++ = char(b);
    }
    return out;
}

std::u16string fromAnsi(std::string_view bytes) {
    std::u16string out(bytes.size(), u'\0');
    char16_t *p = out.data();
    for (char b : bytes)
        *p++ = cp1252ToUnicode(static_cast<unsigned char>(b));
    return out;
}
