#include "platform/editor/LaidOutHeight.h"

#include <QtGui/private/qtextdocumentlayout_p.h>

std::optional<LaidOut> laidOut(const QAbstractTextDocumentLayout &layout) {
    const auto *own = qobject_cast<const QTextDocumentLayout *>(&layout);
    if (!own) return std::nullopt;
    // The percentage is 100 only once everything is laid out: in a text of more than 21
    // million characters the position times 100 wraps round, but always to less than 100
    // times the length.
    return LaidOut{own->dynamicDocumentSize().height(), own->layoutStatus() == 100};
}
