/*
 * Answers nullopt for every layout, so callers must manage without a height.
 */
#include "platform/editor/LaidOutHeight.h"

std::optional<LaidOut> laidOut(const QAbstractTextDocumentLayout &) {
    return std::nullopt;
}
