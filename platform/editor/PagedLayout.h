#pragma once
// The editor's documents are laid out as pages of eight million pixels, one under the other
// (a line that would cross the end of a page starts the next one): the toolkit's layout,
// given a page without end, stops answering as soon as the text it lays out in one go passes
// its largest length (8,388,607 pixels), as a stack of pictures, paragraphs with wide spaces
// or lines in a large font soon do. A text with tables keeps a page without end until it
// could grow half a page tall, since pages slow the layout of tables down.

class QTextDocument;

// Gives `doc` such a layout, in place of any it had; the editor then shows it. Call before
// the document goes to the editor, on the document's thread. Where the toolkit's public API
// cannot do it (the build without Qt's private API), the document keeps its own layout.
void layOutInPages(QTextDocument &doc);

// The height of one page, in the document's pixels.
inline constexpr double kLayoutPageHeight = 8'000'000;
