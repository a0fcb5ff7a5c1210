#include "platform/editor/PagedLayout.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QtGui/private/qtextdocumentlayout_p.h>

namespace {
// The most a text may reach, as far as the layout could take it, before it is laid out in
// pages: half a page.
constexpr double kUnpagedReach = kLayoutPageHeight / 2;
// A picture whose format gives no height, and what a table's cell adds to its paragraphs
// (padding, borders, spacing), both more than the editor shows.
constexpr double kUnsizedPictureHeight = 16384;
constexpr double kCellExtra = 64;

// How tall the characters from `from` to `to` could be laid out at most: every character on
// a line of its own, every picture on one too, with the space above and below each paragraph.
double reach(const QTextDocument &doc, int from, int to) {
    const double defaultPoints =
        doc.defaultFont().pointSizeF() > 0 ? doc.defaultFont().pointSizeF() : 12;
    double height = 0;
    for (QTextBlock b = doc.findBlock(from); b.isValid() && b.position() <= to; b = b.next()) {
        const QTextBlockFormat block = b.blockFormat();
        height += block.topMargin() + block.bottomMargin() + kCellExtra;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat c = f.charFormat();
            double line;
            if (c.isImageFormat()) {
                const double shown = c.toImageFormat().height();
                line = shown > 0 ? shown : kUnsizedPictureHeight;
            } else {
                const int pixels = c.intProperty(QTextFormat::FontPixelSize);
                const double points =
                    c.hasProperty(QTextFormat::FontPointSize) ? c.fontPointSize() : defaultPoints;
                // A line is a little more than the font's size: twice it is ample.
                line = 2 * (pixels > 0 ? pixels : points * 96 / 72);
            }
            height += f.length() * line;
        }
    }
    return height;
}

// The editor asks for a page as wide as its view and without end (a height of -1) each time
// its width changes or it is given a document. Laid out on such a page, a text that passes
// the layout's largest length in one go never finishes; so the layout keeps the page at its
// width and kLayoutPageHeight high before it lays anything out. Pages cost the tables their
// speed, though: the layout lays every table below a change out anew at each change (a key
// typed above 1,000 small tables takes 120 ms, against 2 ms without pages). A text with
// tables stays on a page without end until it could reach half a page.
class PagedLayout : public QTextDocumentLayout {
  public:
    using QTextDocumentLayout::QTextDocumentLayout;

    // While set, changes pass unseen: the layout is being given to its document and lays
    // nothing out until the editor sets its width (a paragraph of millions of characters
    // would be laid out whole, at no width).
    bool quiet = false;

  protected:
    void documentChanged(int from, int oldLength, int length) override {
        if (quiet) return;
        QTextDocument *doc = document();
        if (!paged_) {
            if (doc->rootFrame()->childFrames().isEmpty()) {
                paged_ = true;
            } else {
                // The whole text comes at each new width; a change adds what it put in (what
                // it took out is not taken off: the reach only grows).
                const bool whole = from == 0 && oldLength == 0 && length >= doc->characterCount();
                reach_ = (whole ? 0 : reach_) + reach(*doc, from, from + length);
                paged_ = reach_ > kUnpagedReach;
            }
        }
        const double wanted = paged_ ? kLayoutPageHeight : -1;
        if (doc->pageSize().height() != wanted) {
            // Comes back here with the page it should have, which lays the whole text out anew.
            doc->setPageSize(QSizeF(doc->pageSize().width(), wanted));
            return;
        }
        QTextDocumentLayout::documentChanged(from, oldLength, length);
    }

  private:
    // Once laid out in pages, a text stays so.
    bool paged_ = false;
    // How tall the text could be, while it is not in pages.
    double reach_ = 0;
};
} // namespace

void layOutInPages(QTextDocument &doc) {
    // Asking the document for its layout would make one and lay the text out with it.
    const auto *own =
        doc.findChild<QAbstractTextDocumentLayout *>(QString(), Qt::FindDirectChildrenOnly);
    if (dynamic_cast<const PagedLayout *>(own)) return;
    // The document deletes the layout it had.
    auto *layout = new PagedLayout(&doc);
    layout->quiet = true;
    doc.setDocumentLayout(layout);
    doc.setPageSize(QSizeF(doc.pageSize().width(), kLayoutPageHeight));
    layout->quiet = false;
}
