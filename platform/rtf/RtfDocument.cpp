#include "platform/rtf/RtfDocument.h"

#include "platform/rtf/DisplayFamily.h"
#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"

#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace {
// The note's own font name; the format's font families name the family it is drawn in.
constexpr int kFontNameKey = QTextFormat::UserProperty + 1;

void setFontName(QTextCharFormat &fmt, const QString &name, DisplayFamilies &families) {
    fmt.setFontFamilies({families.of(name, fmt.fontItalic())});
    // The name as a string of its own also keeps the document's hash of formats useful: it
    // sees a family list only by its length.
    fmt.setProperty(kFontNameKey, name);
}

QTextCharFormat toTextFormat(const RtfCharFormat &f, DisplayFamilies &families) {
    QTextCharFormat fmt;
    if (f.halfPoints > 0) fmt.setFontPointSize(f.halfPoints / 2.0);
    fmt.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
    fmt.setFontItalic(f.italic);
    fmt.setFontUnderline(f.underline);
    fmt.setFontStrikeOut(f.strike);
    if (f.color)
        fmt.setForeground(QBrush(QColor(*f.color)));
    else
        fmt.clearForeground();
    // An empty name or size leaves the document's default in charge.
    if (!f.fontName.isEmpty()) setFontName(fmt, f.fontName, families);
    return fmt;
}

} // namespace

QString fontNameOf(const QTextCharFormat &fmt) {
    if (fmt.hasProperty(kFontNameKey)) return fmt.stringProperty(kFontNameKey);
    const QStringList families = fmt.property(QTextFormat::FontFamilies).toStringList();
    if (!families.isEmpty()) return families.first();
    return fmt.stringProperty(QTextFormat::FontFamily);
}

void setFontName(QTextCharFormat &fmt, const QString &name) {
    DisplayFamilies families;
    setFontName(fmt, name, families);
}

namespace {
RtfCharFormat fromTextFormat(const QTextCharFormat &fmt) {
    RtfCharFormat f;
    f.fontName = fontNameOf(fmt);
    if (fmt.hasProperty(QTextFormat::FontPointSize))
        f.halfPoints = qRound(fmt.doubleProperty(QTextFormat::FontPointSize) * 2);
    f.bold = fmt.fontWeight() >= QFont::Bold;
    f.italic = fmt.fontItalic();
    f.underline = fmt.fontUnderline();
    f.strike = fmt.fontStrikeOut();
    const QBrush fg = fmt.foreground();
    if (fg.style() != Qt::NoBrush) f.color = fg.color().rgb();
    return f;
}

// Collects runs, merging text of equal formats; the document's formats are converted once
// per format index, not once per fragment.
class RunBuilder {
  public:
    template <typename Item> void append(const Item &item, QStringView text) {
        if (text.isEmpty()) return;
        const int format = convert(item);
        if (content_.runs.empty() || content_.runs.back().format != format)
            content_.runs.push_back({QString(), format});
        QString &out = content_.runs.back().text;
        const qsizetype start = out.size();
        out.append(text);
        // A soft line break is a paragraph break for the note's text.
        std::replace(out.begin() + start, out.end(), QChar(QChar::LineSeparator), QChar(u'\n'));
    }
    RtfContent finish() {
        if (content_.formats.empty()) content_.formats.emplace_back();
        return std::move(content_);
    }

  private:
    template <typename Item> int convert(const Item &item) {
        const int key = item.charFormatIndex();
        if (auto it = cache_.constFind(key); it != cache_.cend()) return *it;
        const RtfCharFormat f = fromTextFormat(item.charFormat());
        auto same = formatIndex_.constFind(f);
        if (same == formatIndex_.cend()) {
            same = formatIndex_.insert(f, int(content_.formats.size()));
            content_.formats.push_back(f);
        }
        cache_.insert(key, *same);
        return *same;
    }

    QHash<int, int> cache_;
    QHash<RtfCharFormat, int> formatIndex_;
    RtfContent content_;
};
} // namespace

void insertRtf(QTextCursor &cursor, QByteArrayView rtf) {
    insertRtfContent(cursor, readRtf(rtf));
}

void insertRtfContent(QTextCursor &cursor, const RtfContent &content) {
    std::vector<std::optional<QTextCharFormat>> formats(content.formats.size());
    DisplayFamilies families;
    const QTextCharFormat defaultFormat = toTextFormat({}, families);
    auto formatOf = [&](int index) -> const QTextCharFormat & {
        if (index < 0 || std::size_t(index) >= formats.size()) return defaultFormat;
        std::optional<QTextCharFormat> &f = formats[index];
        if (!f) f = toTextFormat(content.formats[index], families);
        return *f;
    };
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    for (const RtfRun &run : content.runs) {
        const QTextCharFormat &fmt = formatOf(run.format);
        const QStringView text(run.text);
        for (qsizetype pos = 0; pos <= text.size();) {
            const qsizetype nl = text.indexOf(u'\n', pos);
            const qsizetype stop = nl < 0 ? text.size() : nl;
            if (stop > pos)
                cursor.insertText(
                    pos == 0 && nl < 0 ? run.text : text.sliced(pos, stop - pos).toString(), fmt);
            if (nl < 0) break;
            // The paragraph mark's format becomes the new block's character format, so
            // reading the document back gives the break the same format.
            cursor.insertBlock(cursor.blockFormat(), fmt);
            pos = nl + 1;
        }
    }
    cursor.endEditBlock();
}

RtfContent contentFromDocument(const QTextDocument &doc, int from, int to) {
    // The document's last paragraph separator is not a character of its text.
    const int last = std::max(0, doc.characterCount() - 1);
    from = std::clamp(from, 0, last);
    to = std::clamp(to, from, last);
    RunBuilder runs;
    // The whole text (a note's copy, Save As) needs no fragment's position, each of which
    // costs a walk of the document's tree.
    const bool whole = from == 0 && to == last;
    for (QTextBlock block = doc.findBlock(from); block.isValid() && (whole || block.position() <= to);
         block = block.next()) {
        // The separator before this block lies in the range; it carries the block's
        // character format.
        if (whole ? block != doc.begin() : block.position() > from) runs.append(block, u"\n");
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (whole) {
                runs.append(fragment, fragment.text());
                continue;
            }
            const int start = fragment.position();
            const int begin = std::max(start, from);
            const int end = std::min(start + fragment.length(), to);
            if (begin >= end) continue;
            const QString text = fragment.text();
            runs.append(fragment, QStringView(text).sliced(begin - start, end - begin));
        }
    }
    return runs.finish();
}

QByteArray rtfFromDocument(const QTextDocument &doc, int from, int to) {
    return writeRtf(contentFromDocument(doc, from, to));
}
