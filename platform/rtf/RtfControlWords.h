#pragma once
// The control words the RTF reader acts on. Everything else (paragraph layout, page setup,
// languages, borders) is read and ignored.
#include <string_view>

enum class RtfWord : unsigned char {
    Unknown,
    // Destinations: the group's text is a table or is not part of the document.
    FontTable,
    ColorTable,
    Skip,
    // Document and reader state.
    DefaultFont,
    AnsiCodePage,
    UnicodeSkip,
    Unicode,
    Binary,
    // Character formatting.
    Plain,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Strike,
    Color,
    Font,
    FontSize,
    FontCharset,
    Red, // Red, Green and Blue stay consecutive: the reader indexes by them
    Green,
    Blue,
    // Breaks.
    Par,
    Line,
    Sect,
    Page,
    Tab,
    Cell,
    Row,
    // A special character, given by RtfWordInfo::ch.
    Char,
};

struct RtfWordInfo {
    RtfWord word = RtfWord::Unknown;
    char16_t ch = 0;
};

// Control words are at most 32 letters; longer names are simply unknown.
RtfWordInfo lookupRtfWord(std::string_view name);
