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
    FieldInstruction,
    FieldResult,
    // Document and reader state.
    DefaultFont,
    AnsiCodePage,
    DocumentCharset, // RtfWordInfo::ch: the code page
    FontCodePage,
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
    AssociatedFont,
    DoubleByteRun,
    SingleByteRun,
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
    // Footnotes and endnotes: the mark, and how marks are numbered (RtfWordInfo::ch: an
    // RtfNoteNumbering).
    NoteMark,
    FootnoteNumbering,
    EndnoteNumbering,
    FootnoteStart,
    EndnoteStart,
    // A special character, given by RtfWordInfo::ch.
    Char,
};

enum class RtfNoteNumbering : char16_t { Arabic, LowerRoman, UpperRoman, LowerAlpha, UpperAlpha };

struct RtfWordInfo {
    RtfWord word = RtfWord::Unknown;
    char16_t ch = 0;
};

// Control words are at most 32 letters; longer names are simply unknown.
RtfWordInfo lookupRtfWord(std::string_view name);
