#include "platform/rtf/RtfTableWriter.h"

#include <algorithm>

namespace {
bool sameRow(const RtfParaFormat *a, const RtfParaFormat *b) {
    return a && b && a->table == b->table && a->tableRow == b->tableRow;
}
} // namespace

TableRows::TableRows(const RtfContent &content)
    : content_(content), rowCells_(content.paragraphs.size(), 0) {
    for (std::size_t i = 0; i < rowCells_.size(); ++i) {
        const RtfParaFormat *p = cellOf(i);
        if (!p || (i > 0 && sameRow(cellOf(i - 1), p))) continue;
        int cells = 0;
        for (std::size_t j = i; j < rowCells_.size() && sameRow(cellOf(j), p); ++j)
            cells = std::max(cells, cellOf(j)->tableCell + 1);
        rowCells_[i] = cells;
    }
}

const RtfParaFormat *TableRows::cellOf(std::size_t i) const {
    const int p = i < content_.paragraphs.size() ? content_.paragraphs[i] : -1;
    if (p < 0 || std::size_t(p) >= content_.paraFormats.size()) return nullptr;
    const RtfParaFormat &f = content_.paraFormats[std::size_t(p)];
    return f.table > 0 ? &f : nullptr;
}

// A row's cells share the width of a page's text, each with a thin border all round, as
// the note draws them.
QByteArray TableRows::rowStart(std::size_t i) const {
    if (i >= rowCells_.size() || rowCells_[i] == 0) return {};
    QByteArray w = "\\trowd\\trgaph108";
    for (int c = 1; c <= rowCells_[i]; ++c) {
        w += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
             "\\clbrdrr\\brdrs\\brdrw10\\cellx";
        w += QByteArray::number(8640 * c / rowCells_[i]);
    }
    return w;
}

// A cell's last paragraph ends with the cell, and a row's last cell with the row.
const char *TableRows::paragraphEnd(std::size_t i) const {
    const RtfParaFormat *cell = cellOf(i);
    const RtfParaFormat *next = cellOf(i + 1);
    if (!cell || (sameRow(cell, next) && cell->tableCell == next->tableCell)) return nullptr;
    return sameRow(cell, next) ? "\\cell\r\n" : "\\cell\\row\r\n";
}
