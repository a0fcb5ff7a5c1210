/*
 * Each reader hands commonValue a small getter that turns one character format into a plain value,
 * and commonValue compares those values over the selected text. The walk stops at the first
 * difference. Defaults are applied inside the getters, so text without a font or size of its own
 * is compared by what it falls back to.
 */
#include "platform/editor/SelectionFormat.h"

#include "platform/rtf/RtfDocument.h"
#include "platform/system/Colors.h"

#include <QTextBlock>
#include <QTextDocument>

namespace {
// Walks the character formats of the selection, or the format at the caret when it is empty,
// and gives the common value, nullopt when they differ.
template <class T, class Get> std::optional<T> commonValue(const QTextCursor &sel, Get get) {
    const int from = sel.selectionStart(), to = sel.selectionEnd();
    const QTextDocument *doc = sel.document();
    if (from == to || !doc) return get(sel.charFormat());
    std::optional<T> value;
    for (QTextBlock b = doc->findBlock(from); b.isValid() && b.position() < to; b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            // Both ranges are half-open: for the selection 5 to 8, a fragment at 2 of length 3
            // ends at 5 and is skipped, as is one starting at 8.
            if (frag.position() + frag.length() <= from || frag.position() >= to) continue;
            const T v = get(frag.charFormat());
            if (!value)
                value = v;
            else if (*value != v)
                return std::nullopt;
        }
    }
    // A selection of just a paragraph break or empty paragraphs meets no fragment; nullopt here
    // would read as mixed values.
    if (!value) return get(sel.charFormat());
    return value;
}

QFont defaultFontOf(const QTextCursor &sel) {
    return sel.document() ? sel.document()->defaultFont() : QFont();
}
} // namespace

std::optional<uint32_t> selectionColor(const QTextCursor &sel) {
    return commonValue<uint32_t>(sel, [](const QTextCharFormat &f) {
        return f.foreground().style() == Qt::NoBrush ? 0u : bgrFromColor(f.foreground().color());
    });
}

std::optional<bool> selectionBold(const QTextCursor &sel) {
    // Weights below Bold, such as DemiBold, read as not bold.
    return commonValue<bool>(
        sel, [](const QTextCharFormat &f) { return f.fontWeight() >= QFont::Bold; });
}

std::optional<bool> selectionItalic(const QTextCursor &sel) {
    return commonValue<bool>(sel, [](const QTextCharFormat &f) { return f.fontItalic(); });
}

std::optional<bool> selectionUnderline(const QTextCursor &sel) {
    return commonValue<bool>(sel, [](const QTextCharFormat &f) { return f.fontUnderline(); });
}

std::optional<bool> selectionStrikeThru(const QTextCursor &sel) {
    return commonValue<bool>(sel, [](const QTextCharFormat &f) { return f.fontStrikeOut(); });
}

std::optional<QString> selectionFontName(const QTextCursor &sel) {
    const QString fallback = defaultFontOf(sel).family();
    return commonValue<QString>(sel, [&](const QTextCharFormat &f) {
        const QString name = fontNameOf(f);
        return name.isEmpty() ? fallback : name;
    });
}

std::optional<float> selectionFontSize(const QTextCursor &sel) {
    const double fallback = defaultFontOf(sel).pointSizeF();
    return commonValue<float>(sel, [&](const QTextCharFormat &f) {
        // fontPointSize gives 0 when the property is not set, so its presence is tested first.
        return float(f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : fallback);
    });
}
