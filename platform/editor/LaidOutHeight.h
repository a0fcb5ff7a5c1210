#pragma once
// How much of a document its layout has laid out, asked without laying out more.
#include <optional>

class QAbstractTextDocumentLayout;

struct LaidOut {
    double height = 0;  // pixels, from the top of the document
    bool whole = false; // the whole text is laid out
};

// nullopt where the toolkit's public API cannot tell without laying out the rest (the build
// without Qt's private API, cmake/QtPrivateApi.cmake).
std::optional<LaidOut> laidOut(const QAbstractTextDocumentLayout &layout);
