#include "platform/editor/PagedLayout.h"

#include <QTextDocument>
#include <QtGui/private/qtextdocumentlayout_p.h>

namespace {
// The editor asks for a page as wide as its view and without end (a height of -1) each time
// its width changes or it is given a document; the layout then keeps the page at its width
// and kLayoutPageHeight high before it lays anything out. (A height of 0 would lay out every
// paragraph again at each change, as if each crossed the end of a page.)
class PagedLayout : public QTextDocumentLayout {
  public:
    using QTextDocumentLayout::QTextDocumentLayout;

  protected:
    void documentChanged(int from, int oldLength, int length) override {
        QTextDocument *doc = document();
        if (doc->pageSize().height() != kLayoutPageHeight) {
            // Comes back here with the page bounded, which lays the whole text out anew.
            doc->setPageSize(QSizeF(doc->pageSize().width(), kLayoutPageHeight));
            return;
        }
        QTextDocumentLayout::documentChanged(from, oldLength, length);
    }
};
} // namespace

void layOutInPages(QTextDocument &doc) {
    // Asking the document for its layout would make one and lay the text out with it.
    const auto *own =
        doc.findChild<QAbstractTextDocumentLayout *>(QString(), Qt::FindDirectChildrenOnly);
    if (dynamic_cast<const PagedLayout *>(own)) return;
    // The document deletes the layout it had.
    doc.setDocumentLayout(new PagedLayout(&doc));
}
