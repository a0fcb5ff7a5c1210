#include "FuzzRuns.h"

#include "platform/AppInfo.h"
#include "platform/rtf/RtfTables.h"

#include <algorithm>
#include <map>

namespace {
// The note editor's own font and size stand for "the default": the writer names them
// explicitly, so a run without a font or size reads back with these.
RtfCharFormat asShown(RtfCharFormat f) {
    if (f.fontName.isEmpty()) f.fontName = QString::fromLatin1(kEditorFontName);
    // Sizes count in half points, so 10 points become 20.
    if (f.halfPoints <= 0) f.halfPoints = int(kEditorFontPoints * 2);
    return f;
}
} // namespace

std::vector<ShownRun> shownRuns(const RtfContent &content) {
    std::vector<ShownRun> out;
    for (const RtfRun &run : content.runs) {
        // Dropped before the merge, so an empty run cannot keep two equal neighbours apart.
        if (run.text.isEmpty()) continue;
        // An index outside the format table gives a default format, which asShown() then
        // completes.
        const RtfCharFormat format =
            asShown(run.format >= 0 && size_t(run.format) < content.formats.size()
                        ? content.formats[size_t(run.format)]
                        : RtfCharFormat{});
        if (!out.empty() && out.back().format == format)
            out.back().text += run.text;
        else
            out.push_back({run.text, format});
    }
    return out;
}

std::vector<RtfParaFormat> shownParagraphs(const RtfContent &content) {
    std::vector<RtfParaFormat> out(std::size_t(content.plainText().count(u'\n')) + 1);
    std::map<int, int> tables; // a table's number by order of first appearance
    // The lists the document makes of the items (adjacent items of one list and level, until
    // a shallower item or a paragraph of no list), by order of first appearance, in the
    // numbering of their first item: which list an item is in is shown, not its list's
    // number, nor the numbering an item after the first names.
    struct List {
        int number;
        RtfListStyle style;
        int start;
    };
    std::map<std::pair<int, int>, List> open; // by list and level
    int lists = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (const RtfParaFormat *p = content.paragraphFormat(i)) out[i] = *p;
        if (out[i].list == RtfListStyle::None) {
            open.clear();
        } else {
            const std::pair<int, int> key(out[i].listId, out[i].listLevel);
            open.erase(open.upper_bound(key), open.lower_bound({out[i].listId + 1, 0}));
            auto list = open.find(key);
            if (list == open.end())
                list = open.emplace(key, List{++lists, out[i].list, out[i].listStart}).first;
            out[i].listId = list->second.number;
            out[i].list = list->second.style;
            out[i].listStart = list->second.start;
        }
        // Tables are told apart by the paragraphs between them, whatever their numbers.
        if (out[i].table > 0)
            out[i].table = tables.emplace(out[i].table, int(tables.size()) + 1).first->second;
    }
    return out;
}

namespace {
QString describe(const RtfCharFormat &f) {
    return QStringLiteral("font '%1' size %2 b%3 i%4 u%5 s%6 colour %7 ul%8 v%9 caps%10 bg %11 "
                          "hidden%12 picture %13")
        .arg(f.fontName)
        .arg(f.halfPoints)
        .arg(f.bold)
        .arg(f.italic)
        .arg(f.underline)
        .arg(f.strike)
        .arg(f.color ? QString::number(*f.color, 16) : QStringLiteral("auto"))
        .arg(int(f.underlineKind))
        .arg(int(f.vertical))
        .arg(int(f.caps))
        .arg(f.background ? QString::number(*f.background, 16) : QStringLiteral("none"))
        .arg(f.hidden)
        .arg(f.picture);
}
} // namespace

QString firstDifference(const std::vector<ShownRun> &a, const std::vector<ShownRun> &b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        if (a[i].text != b[i].text)
            return QStringLiteral("run %1 text '%2' became '%3'")
                .arg(i)
                .arg(a[i].text.left(40), b[i].text.left(40));
        if (!(a[i].format == b[i].format))
            return QStringLiteral("run %1 format [%2] became [%3]")
                .arg(i)
                .arg(describe(a[i].format), describe(b[i].format));
    }
    // Reached only when the shared runs are equal, so a differing run is reported ahead of a
    // differing count.
    if (a.size() != b.size())
        return QStringLiteral("%1 runs became %2").arg(a.size()).arg(b.size());
    return {};
}

QString shownTables(const RtfContent &content) {
    QString out;
    std::map<int, int> numbers; // a table's number by order of first appearance
    std::vector<int> order;
    auto number = [&](int table) {
        auto [it, added] = numbers.emplace(table, int(numbers.size()) + 1);
        if (added) order.push_back(table);
        return it->second;
    };
    const std::size_t paragraphs = std::size_t(content.plainText().count(u'\n')) + 1;
    for (std::size_t i = 0; i < paragraphs; ++i) {
        const RtfCellPath path = cellPath(content, content.paragraphFormat(i));
        for (int k = 0; k < path.depth; ++k)
            out += QStringLiteral("%1:%2:%3 ")
                       .arg(number(path.at[k].table))
                       .arg(path.at[k].row)
                       .arg(path.at[k].cell);
        out += u'|';
    }
    // Widths are left out: the writer gives each row as many as it has cells.
    for (int table : order) {
        const RtfTableFormat &f = content.tableFormat(table);
        out += QStringLiteral("\ntable %1 in %2 at %3:%4 border %5 colour %6 merges")
                   .arg(numbers[table])
                   .arg(f.parent > 0 ? numbers[f.parent] : 0)
                   .arg(f.parentRow)
                   .arg(f.parentCell)
                   .arg(f.border)
                   .arg(f.borderColor ? QString::number(*f.borderColor, 16) : QString());
        for (const RtfCellSpan &s : f.spans)
            if (s.rows * s.cells > 1)
                out +=
                    QStringLiteral(" %1,%2 %3x%4").arg(s.row).arg(s.cell).arg(s.rows).arg(s.cells);
    }
    return out;
}
