#include "platform/editor/LargePaste.h"

#include "platform/rtf/RtfDocument.h"

#include <QHash>
#include <QTextCursor>
#include <QTextDocument>
#include <optional>
#include <vector>

namespace {
std::size_t paragraphCount(const RtfContent &c) {
    std::size_t n = 1;
    for (const RtfRun &run : c.runs)
        n += std::size_t(run.text.count(u'\n'));
    return n;
}

std::optional<RtfParaFormat> paragraphOf(const RtfContent &c, std::size_t i) {
    const RtfParaFormat *p = c.paragraphFormat(i);
    return p ? std::optional<RtfParaFormat>(*p) : std::nullopt;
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
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    t.replace(QChar(QChar::ParagraphSeparator), u'\n');
    content.runs.assign(1, RtfRun{std::move(t), content.runs.empty() ? 0 : content.runs[0].format});
    content.paragraphs.clear();
    content.paraFormats.clear();
    return content;
}

RtfContent contentWithPaste(const QTextDocument &doc, int from, int to, const RtfContent &pasted) {
    const int last = std::max(0, doc.characterCount() - 1);
    RtfContent before = contentFromDocument(doc, 0, from);
    const RtfContent after = contentFromDocument(doc, to, last);
    const std::size_t nBefore = paragraphCount(before), nPasted = paragraphCount(pasted),
                      nAfter = paragraphCount(after);

    // Each paragraph's format, in order: those before the paste's first, the joined ones and
    // the paste's own, then those after its last.
    std::vector<std::optional<RtfParaFormat>> paragraphs;
    paragraphs.reserve(nBefore + nPasted + nAfter);
    for (std::size_t i = 0; i + 1 < nBefore; ++i)
        paragraphs.push_back(paragraphOf(before, i));
    const bool ownFormats = !pasted.paragraphs.empty();
    std::optional<RtfParaFormat> current = paragraphOf(before, nBefore - 1);
    if (ownFormats && pasted.paragraphFormat(0)) current = paragraphOf(pasted, 0);
    paragraphs.push_back(current);
    for (std::size_t i = 1; i < nPasted; ++i)
        paragraphs.push_back(ownFormats ? paragraphOf(pasted, i) : current);
    for (std::size_t i = 1; i < nAfter; ++i)
        paragraphs.push_back(paragraphOf(after, i));

    RtfContent out = std::move(before);
    appendRuns(out, pasted);
    appendRuns(out, after);
    out.paraFormats.clear();
    out.paragraphs.clear();
    QHash<RtfParaFormat, int> index;
    std::size_t listed = 0; // paragraphs up to the last in a format of its own
    for (std::size_t i = 0; i < paragraphs.size(); ++i)
        if (paragraphs[i]) listed = i + 1;
    out.paragraphs.reserve(listed);
    for (std::size_t i = 0; i < listed; ++i) {
        if (!paragraphs[i]) {
            out.paragraphs.push_back(-1);
            continue;
        }
        auto it = index.constFind(*paragraphs[i]);
        if (it == index.cend()) {
            it = index.insert(*paragraphs[i], int(out.paraFormats.size()));
            out.paraFormats.push_back(*paragraphs[i]);
        }
        out.paragraphs.push_back(*it);
    }
    return out;
}
