#pragma once
// The control words the RTF reader acts on. Everything else (page setup, languages,
// borders) is read and ignored.
#include "platform/rtf/RtfContent.h"

#include <string_view>

enum class RtfWord : unsigned char {
    Unknown,
    // Destinations: the group's text is a table or is not part of the document.
    FontTable,
    ColorTable,
    Skip,
    FieldInstruction,
    FieldResult,
    Picture,      // {\pict}: the group's text is the picture's bytes in hex
    ShapePicture, // {\*\shppict}: a picture for readers that know it
    Object,       // {\object}: only its {\result} is shown
    ObjectResult,
    ListTable,         // {\*\listtable}: the lists' number formats
    ListOverrideTable, // {\*\listoverridetable}: which list each \lsN is
    ListText,          // {\listtext}: a list item's number as text, for readers without lists
    OldNumbering,      // {\*\pn}: the paragraph's numbering, the older kind
    OldNumberText,     // {\pntext}: its number as text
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
    Hidden,
    Vertical,   // RtfWordInfo::ch: an RtfVertical
    VerticalUp, // \upN, \dnN: a raised or lowered baseline, shown as super or sub
    VerticalDown,
    Caps,       // RtfWordInfo::ch: an RtfCaps
    Background, // \highlightN, \cbN, \chcbpatN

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
    // Paragraph formatting.
    ParagraphDefault,
    Align, // RtfWordInfo::ch: an RtfAlign
    LeftIndent,
    RightIndent,
    FirstIndent,
    SpaceBefore,
    SpaceAfter,
    RightToLeftParagraph,
    LeftToRightParagraph,
    TabKind, // RtfWordInfo::ch: an RtfTabKind, for the next \tx
    TabStop,
    // A picture's kind (RtfWordInfo::ch: an RtfPicture::Kind) and sizes.
    PictureKind,
    PictureWidth,
    PictureHeight,
    PictureGoalWidth,
    PictureGoalHeight,
    PictureScaleX,
    PictureScaleY,
    // Lists: in the list table, a list, its levels, their number format (\levelnfcN) and
    // first number (\levelstartatN) and the list's number; in the override table, an
    // override and its levels (\lfolevel), which may start their numbers anew; in the
    // paragraph, the list (\lsN) and level (\ilvlN).
    List,
    ListLevel,
    LevelNumberFormat,
    LevelStart,
    ListId,
    ListOverride,
    ListOverrideLevel,
    ParagraphList,
    ParagraphListLevel,
    // The older numbering (RtfWordInfo::ch: an RtfListStyle; \pnlvlN for outline levels,
    // \pnlvlcont for a paragraph that continues an item).
    OldNumberingKind,
    OldNumberingStyle,
    OldNumberingLevel,
    OldNumberingContinue,
    OldNumberingStart, // \pnstartN: the first item's number
    // Breaks.
    Par,
    Line,
    Sect,
    Page,
    Tab,
    Cell,
    Row,
    InTable,
    NestedCell, // \nestcell
    // Tables' rows and cells: a table in a cell (\itapN, \nestrow and its row's definition in
    // {\*\nesttableprops}), a row's definition (\trowd, \trleft), its cells' right edges
    // (\cellxN) and merges (RtfWordInfo::ch: an RtfCellMerge), and borders: the side of a
    // cell (RtfWordInfo::ch: 0 to 3) or the row the next border words describe, or another
    // thing's (a paragraph's, a page's); their style (ch: 0 none, 1 a line), width and colour.
    Nesting,
    NestedRow,
    NestedTableProps,
    RowDefaults,
    RowLeft,
    CellRight,
    CellMerge,
    CellBorder,
    RowBorder,
    OtherBorder,
    BorderStyle,
    BorderWidth,
    BorderColor,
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

enum class RtfCellMerge : char16_t { First = 1, Merged = 2, FirstOfColumn = 4, MergedInColumn = 8 };

enum class RtfNoteNumbering : char16_t { Arabic, LowerRoman, UpperRoman, LowerAlpha, UpperAlpha };

struct RtfWordInfo {
    RtfWord word = RtfWord::Unknown;
    char16_t ch = 0;
};

// Control words are at most 32 letters; longer names are simply unknown.
RtfWordInfo lookupRtfWord(std::string_view name);
