#pragma once
// Very long paragraphs and very long notes, which Qt lays out whole: a paragraph at every
// change, however small, and a note before its end can be shown.
//
// A long paragraph keeps its laid-out lines, glyphs and character attributes between uses.
// Without them every look at the paragraph after a key (the caret's place, the caret drawn,
// the line under the caret) itemizes and measures all of it again: three passes over a
// paragraph of three million characters for one key typed. Kept only for paragraphs of
// kCachedCharacters or more, since the layout holds about forty bytes a character.
//
// A note with a paragraph of kUnshapedCharacters or more, or of kUnshapedNoteCharacters in
// all, is drawn without shaping for the scripts that need none (Latin, Greek, Cyrillic and
// the like: no kerning, no ligatures), which takes about half the work out of each layout;
// scripts that need shaping keep it.
class QObject;
class QTextDocument;

namespace LongText {
constexpr int kCachedCharacters = 16384;
constexpr int kUnshapedCharacters = 200000;
constexpr int kUnshapedNoteCharacters = 1000000;
// Marks the document's long paragraphs as they are now and chooses its shaping, before it is
// laid out (any thread that owns it).
void keepLayouts(QTextDocument &doc);
// Marks the paragraphs that edits make or lengthen from now on, while `context` lives.
void follow(QTextDocument &doc, QObject *context);
// Lets the document's kept layouts go, on the thread that laid it out, before the document
// is freed on another: a kept layout holds the fonts it was shaped in, and the last hold on a
// font let go on another thread frees it there, beside the fonts its own thread frees.
void dropLayouts(QTextDocument &doc);
} // namespace LongText
