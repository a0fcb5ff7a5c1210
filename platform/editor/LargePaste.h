#pragma once
// A paste too long to go into the editor's document at once: the note's text with the paste
// in place is built as a document of its own, as a long note is read (DocumentLoad.h), and
// takes the editor's document's place; undo puts the document of before back.
#include "platform/rtf/RtfContent.h"

#include <QString>

class QTextCharFormat;
class QTextDocument;

// Plain text as a paste of text has it: in the caret's format `format`, a paragraph break
// for each CR LF, CR, LF or paragraph separator.
RtfContent pastedTextContent(const QString &text, const QTextCharFormat &format);
// The document's text with `pasted` in place of the characters [from, to): the paste's first
// paragraph joins the one it goes into, and the paragraph after the paste's last joins it;
// a paste without paragraph formats continues the paragraph it goes into.
RtfContent contentWithPaste(const QTextDocument &doc, int from, int to, const RtfContent &pasted);
// The same in two steps: the text around the characters [from, to), read on the document's
// thread, and the paste put between, which any thread may do (a long paste of RTF, read on
// a worker, is put there too).
struct TextAround {
    RtfContent before, after;
    bool beforeTable = false; // a paste at the start of a document that begins with a table
};
TextAround textAround(const QTextDocument &doc, int from, int to);
RtfContent contentWithPaste(TextAround around, const RtfContent &pasted);
