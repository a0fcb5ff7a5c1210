#include "platform/editor/LongText.h"

#include <QFont>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QVariant>
#include <algorithm>

namespace {
// Set on a document once one of its paragraphs keeps its layout.
constexpr char kKeeps[] = "keepsLayouts";

void keep(const QTextBlock &block) {
    if (block.length() < LongText::kCachedCharacters) return;
    QTextLayout *layout = block.layout();
    if (!layout || layout->cacheEnabled()) return;
    layout->setCacheEnabled(true);
    auto *doc = const_cast<QTextDocument *>(block.document());
    if (!doc->property(kKeeps).toBool()) doc->setProperty(kKeeps, true);
}
} // namespace

void LongText::keepLayouts(QTextDocument &doc) {
    int longest = 0;
    // A document shorter than a long paragraph has none.
    if (doc.characterCount() >= kCachedCharacters)
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            keep(b);
            longest = std::max(longest, b.length());
        }
    // The document's settings come from the one shown before, which may have had one.
    QFont font = doc.defaultFont();
    const int strategy = font.styleStrategy();
    const bool unshaped =
        longest >= kUnshapedCharacters || doc.characterCount() >= kUnshapedNoteCharacters;
    const int shaping =
        unshaped ? strategy | QFont::PreferNoShaping : strategy & ~QFont::PreferNoShaping;
    if (shaping == strategy) return;
    font.setStyleStrategy(QFont::StyleStrategy(shaping));
    doc.setDefaultFont(font);
}

void LongText::follow(QTextDocument &doc, QObject *context) {
    // A document given back (the undo of a long paste) is followed once.
    QObject::disconnect(&doc, &QTextDocument::contentsChange, context, nullptr);
    QObject::connect(&doc, &QTextDocument::contentsChange, context,
                     [d = &doc](int from, int, int added) {
                         const QTextBlock last = d->findBlock(from + added);
                         for (QTextBlock b = d->findBlock(from); b.isValid(); b = b.next()) {
                             // Laid out again now anyway, so its layout is made.
                             if (b.length() < kCachedCharacters) b.layout()->setCacheEnabled(false);
                             keep(b);
                             if (b == last) break;
                         }
                     });
}

void LongText::dropLayouts(QTextDocument &doc) {
    if (!doc.property(kKeeps).toBool()) return;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (b.length() < kCachedCharacters) continue; // one that got shorter let it go then
        QTextLayout *layout = b.layout();
        if (!layout->cacheEnabled()) continue;
        layout->setCacheEnabled(false);
        // A paragraph's layout takes its text from the paragraph; setting a text of its own
        // only lets its glyphs and fonts go.
        layout->setText(QString());
    }
    doc.setProperty(kKeeps, false);
}
