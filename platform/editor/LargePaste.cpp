#include "platform/editor/LargePaste.h"

#include "platform/rtf/RtfDocument.h"

#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <vector>

namespace {
std::size_t paragraphCount(const RtfContent &c) {
    std::size_t n = 1;
    for (const RtfRun &run : c.runs)
        n += std::size_t(run.text.count(u'\n'));
    return n;
}

// Appends the formats, pictures and runs of `part` to `out`.
void appendRuns(RtfContent &out, const RtfContent &part) {
    const int formats = int(out.formats.size());
    const int pictures = int(out.pictures.size());
    for (RtfCharFormat f : part.formats) {
        if (f.picture >= 0) f.picture += pictures;
        out.formats.push_back(std::move(f));
    }
    out.pictures.insert(out.pictures.end(), part.pictures.begin(), part.pictures.end());
    // Text that refers to the part's own store is copied: only `out`'s store lives on.
    const bool ownStore = !part.textStore.isEmpty();
    for (const RtfRun &run : part.runs)
        out.runs.push_back({ownStore ? QString(run.text.constData(), run.text.size()) : run.text,
                            run.format + formats});
}
} // namespace

RtfContent pastedTextContent(const QString &text, const QTextCharFormat &format) {
    // The caret's format as the runs name it: one character in it, read back.
    QTextDocument scratch;
    QTextCursor c(&scratch);
    c.insertText(QStringLiteral("x"), format);
    RtfContent content = contentFromDocument(scratch, 0, 1);
    // The text itself is shared, not copied, unless it has breaks to change.
    QString t = text;
    if (t.contains(u'\r')) {
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        t.replace(u'\r', u'\n');
    }
    if (t.contains(QChar(QChar::ParagraphSeparator)))
        t.replace(QChar(QChar::ParagraphSeparator), u'\n');
    content.runs.assign(1, RtfRun{std::move(t), content.runs.empty() ? 0 : content.runs[0].format});
    content.textStore.clear(); // the run no longer refers to it
    content.paragraphs.clear();
    content.paraFormats.clear();
    return content;
}

TextAround textAround(const QTextDocument &doc, int from, int to) {
    const int last = std::max(0, doc.characterCount() - 1);
    TextAround around;
    around.before = contentFromDocument(doc, 0, from);
    around.after = contentFromDocument(doc, to, last);
    // A document that begins with a table has an empty paragraph before it, which the runs
    // of the whole leave out: a paste at the start goes into that paragraph, which ends
    // before the table instead of joining its first cell.
    const QTextBlock first = doc.begin();
    around.beforeTable = to == 0 && first.length() == 1 && first.next().isValid() &&
                         QTextCursor(first.next()).currentTable();
    return around;
}

RtfContent contentWithPaste(const QTextDocument &doc, int from, int to, const RtfContent &pasted) {
    return contentWithPaste(textAround(doc, from, to), pasted);
}

RtfContent contentWithPaste(TextAround around, const RtfContent &pasted) {
    const RtfContent &after = around.after;
    const bool beforeTable = around.beforeTable;
    const std::size_t nBefore = paragraphCount(around.before), nPasted = paragraphCount(pasted),
                      nAfter = paragraphCount(after);

    RtfContent out = std::move(around.before);
    appendRuns(out, pasted);
    if (beforeTable && !out.runs.empty())
        out.runs.push_back({QStringLiteral("\n"), out.runs.back().format});
    appendRuns(out, after);
    // Each paragraph's format, in order: those before the paste's first, the joined ones and
    // the paste's own, then those after its last; each format listed once.
    const RtfContent &ofBefore = out; // its paragraphs are still before's
    std::vector<RtfParaFormat> formats;
    std::vector<int> paragraphs;
    paragraphs.reserve(nBefore + nPasted + nAfter);
    QHash<RtfParaFormat, int> index;
    auto numberOf = [&](const RtfParaFormat *p) {
        if (!p) return -1;
        auto it = index.constFind(*p);
        if (it == index.cend()) {
            it = index.insert(*p, int(formats.size()));
            formats.push_back(*p);
        }
        return *it;
    };
    for (std::size_t i = 0; i + 1 < nBefore; ++i)
        paragraphs.push_back(numberOf(ofBefore.paragraphFormat(i)));
    const bool ownFormats = !pasted.paragraphs.empty();
    int current = numberOf(ofBefore.paragraphFormat(nBefore - 1));
    if (ownFormats && pasted.paragraphFormat(0)) current = numberOf(pasted.paragraphFormat(0));
    paragraphs.push_back(current);
    for (std::size_t i = 1; i < nPasted; ++i)
        paragraphs.push_back(ownFormats ? numberOf(pasted.paragraphFormat(i)) : current);
    for (std::size_t i = beforeTable ? 0 : 1; i < nAfter; ++i)
        paragraphs.push_back(numberOf(after.paragraphFormat(i)));
    // Paragraphs past the last in a format of its own have the default.
    while (!paragraphs.empty() && paragraphs.back() < 0)
        paragraphs.pop_back();
    out.paraFormats = std::move(formats);
    out.paragraphs = std::move(paragraphs);
    return out;
}
