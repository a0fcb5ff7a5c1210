#pragma once
// The system's 8-bit (ANSI) code page, in plain C++: the system's own on Windows; where the
// system has none, Windows-1252 (Latin-1 plus 32 printable characters in 0x80..0x9F).
// AnsiCodec.h gives the same over Qt's strings.
#include <optional>
#include <string>
#include <string_view>

// One Windows-1252 byte to its Unicode character (never fails: 5 undefined bytes map to C1).
char16_t cp1252ToUnicode(unsigned char byte);
// The Windows-1252 byte of a character, or -1 when the code page has no such character.
int unicodeToCp1252(char16_t ch);

// UTF-16 text in the code page; a character it cannot hold becomes '?' (Windows: the code
// page's default character).
std::string toAnsi(std::u16string_view text);
// The text in the code page, or nullopt when the code page cannot hold one of its characters.
std::optional<std::string> toAnsiExact(std::u16string_view text);
// Bytes in the code page as UTF-16 text.
std::u16string fromAnsi(std::string_view bytes);
