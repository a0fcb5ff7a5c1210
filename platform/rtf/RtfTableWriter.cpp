#include "platform/rtf/RtfTableWriter.h"

#include "platform/rtf/RtfControlWords.h"

#include <algorithm>

namespace {
// The width of a page's text, shared by the columns of a table that gives none.
constexpr int kPageTwips = 8640;

// The words of the kinds of line, by RtfBorderKind from Single on.
constexpr const char *kBorderWords[] = {
    "\\brdrs",          "\\brdrth",       "\\brdrsh",       "\\brdrdb",     "\\brdrdot",
    "\\brdrdash",       "\\brdrhair",     "\\brdrdashsm",   "\\brdrdashd",  "\\brdrdashdd",
    "\\brdrdashdotstr", "\\brdrtriple",   "\\brdrwavy",     "\\brdrwavydb", "\\brdrinset",
    "\\brdroutset",     "\\brdremboss",   "\\brdrengrave",  "\\brdrframe",  "\\brdrthtnsg",
    "\\brdrtnthsg",     "\\brdrtnthtnsg", "\\brdrthtnmg",   "\\brdrtnthmg", "\\brdrtnthtnmg",
    "\\brdrthtnlg",     "\\brdrtnthlg",   "\\brdrtnthtnlg",
};

quint64 rowKey(int table, int row) {
    return quint64(quint32(table)) << 32 | quint32(row);
}
quint64 cellKey(int table, int row, int cell) {
    return quint64(quint32(table)) << 32 | quint64(quint16(row)) << 8 | quint8(cell);
}
} // namespace

TableRows::TableRows(const RtfContent &content, const std::function<int(QRgb)> &colorNumber)
    : content_(content) {
    for (std::size_t i = 0; i < content.paragraphs.size(); ++i) {
        if (!cellOf(i)) continue;
        const RtfCellPath path = pathOf(i);
        for (int k = 0; k < path.depth; ++k) {
            int &n = rowCells_[rowKey(path.at[k].table, path.at[k].row)];
            n = std::max(n, path.at[k].cell + 1);
        }
    }
    if (rowCells_.isEmpty()) return;
    borderColors_.assign(content.tables.size(), 0);
    for (std::size_t t = 0; t < content.tables.size(); ++t) {
        const RtfTableFormat &format = content.tables[t];
        const int table = int(t) + 1;
        if (format.border > 0 && format.borderColor)
            borderColors_[t] = colorNumber(*format.borderColor);
        // A cell's own sides, each with its line, width and colour.
        for (const RtfCellBorders &b : format.cellBorders) {
            if (b.row < 0 || b.cell < 0 || b.cell >= 63) continue;
            QByteArray w;
            for (int k = 0; k < 4; ++k) {
                const RtfCellSide &s = b.sides[k];
                const int kind = int(s.kind);
                if (kind < 1 || kind > int(std::size(kBorderWords))) continue;
                w += k == 0   ? "\\clbrdrt"
                     : k == 1 ? "\\clbrdrl"
                     : k == 2 ? "\\clbrdrb"
                              : "\\clbrdrr";
                w += kBorderWords[kind - 1];
                w += "\\brdrw" + QByteArray::number(s.width);
                if (s.color) w += "\\brdrcf" + QByteArray::number(colorNumber(*s.color));
            }
            sides_.insert(cellKey(table, b.row, b.cell), w);
            sided_.insert(table);
        }
        // A merged cell's place is kept by empty cells under and beside it; a row all of
        // whose cells are merged into those above has no paragraph of its own, and is
        // written as a row of empty cells.
        for (const RtfCellSpan &s : format.spans) {
            if (s.row < 0 || s.cell < 0 || s.cell + s.cells > 63 || s.rows * s.cells <= 1) continue;
            if (!rowCells_.contains(rowKey(table, s.row))) continue;
            for (int r = s.row; r < s.row + s.rows; ++r) {
                if (!rowCells_.contains(rowKey(table, r))) {
                    rowCells_.insert(rowKey(table, r), 0);
                    emptyRows_.insert(rowKey(table, r));
                }
                int &n = rowCells_[rowKey(table, r)];
                n = std::max(n, s.cell + s.cells);
                for (int c = s.cell; c < s.cell + s.cells; ++c) {
                    std::uint8_t flags = 0;
                    if (r == s.row && c == s.cell) {
                        if (s.cells > 1) flags |= std::uint8_t(RtfCellMerge::First);
                        if (s.rows > 1) flags |= std::uint8_t(RtfCellMerge::FirstOfColumn);
                    } else {
                        if (c > s.cell) flags |= std::uint8_t(RtfCellMerge::Merged);
                        if (r > s.row) flags |= std::uint8_t(RtfCellMerge::MergedInColumn);
                    }
                    merges_[cellKey(table, r, c)] |= flags;
                }
            }
        }
    }
}

const RtfParaFormat *TableRows::cellOf(std::size_t i) const {
    const int p = i < content_.paragraphs.size() ? content_.paragraphs[i] : -1;
    if (p < 0 || std::size_t(p) >= content_.paraFormats.size()) return nullptr;
    const RtfParaFormat &f = content_.paraFormats[std::size_t(p)];
    return f.table > 0 ? &f : nullptr;
}

int TableRows::depth(int table) const {
    RtfParaFormat p;
    p.table = table;
    return cellPath(content_, &p).depth;
}

int TableRows::cells(int table, int row) const {
    return rowCells_.value(rowKey(table, row), 1);
}

// A table's width: its columns', or the page's text shared equally; a table in a cell as
// wide as that cell.
int TableRows::width(int table) const {
    const RtfTableFormat &f = content_.tableFormat(table);
    if (!f.widths.empty()) {
        long long sum = 0;
        for (int w : f.widths)
            sum += w;
        return int(std::min<long long>(sum, 0x7fffffff));
    }
    if (f.parent <= 0 || f.parent >= table) return kPageTwips;
    const RtfTableFormat &outer = content_.tableFormat(f.parent);
    if (std::size_t(f.parentCell) < outer.widths.size()) return outer.widths[f.parentCell];
    return width(f.parent) / std::max(1, cells(f.parent, f.parentRow));
}

// A row's cells: each one's borders, merge and right edge.
QByteArray TableRows::rowDefinition(int table, int row) const {
    const RtfTableFormat &f = content_.tableFormat(table);
    const int n = cells(table, row);
    // A row of widths of its own has them for its cells, the columns' for any more.
    static const std::vector<int> kNone;
    const std::vector<int> &own =
        std::size_t(row) < f.rowWidths.size() ? f.rowWidths[std::size_t(row)] : kNone;
    const bool widths = std::max(own.size(), f.widths.size()) >= std::size_t(n);
    const int total = widths ? 0 : width(table);
    QByteArray border, line;
    if (f.border > 0) {
        line = "\\brdrs\\brdrw" + QByteArray::number(f.border);
        const int color = std::size_t(table) <= borderColors_.size() ? borderColors_[table - 1] : 0;
        if (color > 0) line += "\\brdrcf" + QByteArray::number(color);
        border = "\\clbrdrt" + line + "\\clbrdrl" + line + "\\clbrdrb" + line + "\\clbrdrr" + line;
    }
    QByteArray w = "\\trowd\\trgaph108";
    // A table of cells with sides of their own keeps its border in its rows'.
    if (!line.isEmpty() && sided_.contains(table))
        w += "\\trbrdrt" + line + "\\trbrdrl" + line + "\\trbrdrb" + line + "\\trbrdrr" + line;
    long long right = 0;
    for (int c = 0; c < n; ++c) {
        if (const std::uint8_t m = merges_.value(cellKey(table, row, c))) {
            if (m & std::uint8_t(RtfCellMerge::First)) w += "\\clmgf";
            if (m & std::uint8_t(RtfCellMerge::Merged)) w += "\\clmrg";
            if (m & std::uint8_t(RtfCellMerge::FirstOfColumn)) w += "\\clvmgf";
            if (m & std::uint8_t(RtfCellMerge::MergedInColumn)) w += "\\clvmrg";
        }
        if (auto own = sides_.isEmpty() ? sides_.cend() : sides_.constFind(cellKey(table, row, c));
            own != sides_.cend())
            w += *own;
        else
            w += border;
        // Each cell at least a twip wide, as the reader takes it.
        right = widths ? right + (std::size_t(c) < own.size() ? own : f.widths)[std::size_t(c)]
                       : std::max(right + 1, (long long)total * (c + 1) / n);
        w += "\\cellx" + QByteArray::number(std::min<long long>(right, 0x7fffffff));
    }
    return w;
}

QByteArray TableRows::emptyCell(int depth) {
    if (depth <= 1) return "\\pard\\intbl \\cell";
    return "\\pard\\intbl\\itap" + QByteArray::number(depth) + " \\nestcell";
}

QByteArray TableRows::rowEnd(int k, int table, int row) const {
    if (k == 0) return "\\row";
    return "{\\*\\nesttableprops" + rowDefinition(table, row) + "\\nestrow}{\\nonesttables\\par}";
}

QByteArray TableRows::rowStart(std::size_t i) const {
    if (!cellOf(i)) return {};
    const RtfCellPath before = i > 0 ? pathOf(i - 1) : RtfCellPath{};
    const RtfCellPath path = pathOf(i);
    QByteArray w;
    for (int k = 0; k < path.depth; ++k) {
        const RtfCellPlace &at = path.at[k];
        if (k < before.depth && before.at[k].table == at.table && before.at[k].row == at.row)
            continue;
        // A row of a table in a cell has its definition at its end.
        if (k == 0) w += rowDefinition(at.table, at.row);
        for (int c = 0; c < at.cell; ++c)
            w += emptyCell(k + 1);
    }
    return w;
}

QByteArray TableRows::paragraphEnd(std::size_t i) const {
    if (!cellOf(i)) return {};
    const RtfCellPath path = pathOf(i);
    const RtfCellPath next = pathOf(i + 1);
    int common = 0;
    while (common < path.depth && common < next.depth && path.at[common] == next.at[common])
        ++common;
    if (common == path.depth) return {}; // the next paragraph is in the same cell
    QByteArray w;
    for (int k = path.depth - 1; k >= common; --k) {
        const RtfCellPlace &at = path.at[k];
        // A cell whose last paragraph was in a table in it ends with a paragraph of its own.
        if (k < path.depth - 1)
            w +=
                k == 0 ? "\\pard\\intbl " : "\\pard\\intbl\\itap" + QByteArray::number(k + 1) + ' ';
        w += k == 0 ? "\\cell" : "\\nestcell";
        const bool sameRow =
            k < next.depth && next.at[k].table == at.table && next.at[k].row == at.row;
        const int upTo = sameRow ? next.at[k].cell : cells(at.table, at.row);
        for (int c = at.cell + 1; c < upTo; ++c)
            w += emptyCell(k + 1);
        if (!sameRow) {
            w += rowEnd(k, at.table, at.row);
            for (int r = at.row + 1; emptyRows_.contains(rowKey(at.table, r)); ++r) {
                if (k == 0) w += "\r\n" + rowDefinition(at.table, r);
                for (int c = 0; c < cells(at.table, r); ++c)
                    w += emptyCell(k + 1);
                w += rowEnd(k, at.table, r);
            }
        }
        w += "\r\n";
    }
    return w;
}
