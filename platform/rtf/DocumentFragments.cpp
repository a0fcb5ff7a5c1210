// The toolkit's own list of a document's pieces, walked from the first to the last: each
// step costs about nothing, where the public API finds each paragraph's first piece from
// the top of the document's trees again.
#include "platform/rtf/DocumentFragments.h"

#include <QtGui/private/qtextdocument_p.h>

void forEachFragment(const QTextDocument &doc, const FragmentVisitor &visit) {
    const QTextDocumentPrivate *p = QTextDocumentPrivate::get(&doc);
    const QString buffer = p->buffer();
    const QChar *text = buffer.constData();
    int position = 0;
    const int last = p->length() - 1;
    for (auto it = p->begin(); it != p->end() && position < last; ++it) {
        const QTextFragmentData *fragment = *it;
        const int length = int(fragment->size_array[0]);
        visit(position, std::min(length, last - position), fragment->format,
              text + fragment->stringPosition);
        position += length;
    }
}
