// A document's pieces through the public API: paragraph by paragraph, each paragraph's
// pieces found from the top of the document's trees.
#include "platform/rtf/DocumentFragments.h"

#include <QTextBlock>
#include <QTextDocument>

void forEachFragment(const QTextDocument &doc, const FragmentVisitor &visit) {
    const QString text = doc.toRawText();
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        int position = block.position();
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int length = fragment.length();
            visit(position, length, fragment.charFormatIndex(), text.constData() + position);
            position += length;
        }
        const QTextBlock next = block.next();
        if (!next.isValid()) break;
        // The separator carries the character format of the paragraph it begins.
        visit(position, 1, next.charFormatIndex(), text.constData() + position);
    }
}
