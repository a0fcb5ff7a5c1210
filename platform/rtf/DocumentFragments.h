#pragma once
// The whole text of a document in the toolkit's own pieces, in order: each piece is one
// stretch of one character format, and each paragraph separator (QChar::ParagraphSeparator)
// a piece of its own, with the character format of the paragraph it begins; the document's
// last separator ends the walk. For a document without frames (tables): only there are
// the pieces all text.
#include <QChar>
#include <functional>

class QTextDocument;

// `text` points at the piece's `length` characters, valid during the call; `format` is the
// index in QTextDocument::allFormats().
using FragmentVisitor =
    std::function<void(int position, int length, int format, const QChar *text)>;
void forEachFragment(const QTextDocument &doc, const FragmentVisitor &visit);
