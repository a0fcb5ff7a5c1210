#include "platform/rtf/RtfTables.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <algorithm>

bool TableMaker::place(QTextCursor &cursor, std::size_t i) {
    const RtfParaFormat *p = content_.paragraphFormat(i);
    const int id = p ? p->table : 0;
    if (table_ && id == id_) {
        if (p->tableRow == row_ && p->tableCell == cell_) return false; // the same cell
        row_ = p->tableRow;
        cell_ = p->tableCell;
        cursor = table_->cellAt(row_, cell_).lastCursorPosition();
        // A cell met again (in RTF of no table's order) takes a paragraph more.
        if (cursor.block().length() > 1) cursor.insertBlock();
        return true;
    }
    bool moved = false;
    if (table_) {
        cursor = table_->lastCursorPosition();
        cursor.movePosition(QTextCursor::NextBlock);
        table_ = nullptr;
        moved = true;
    }
    if (id == 0 || id == skipped_) return moved;
    int rows = 0, cells = 0;
    std::size_t n = 0;
    for (std::size_t j = i;; ++j, ++n) {
        const RtfParaFormat *q = content_.paragraphFormat(j);
        if (!q || q->table != id) break;
        rows = std::max(rows, q->tableRow + 1);
        cells = std::max(cells, q->tableCell + 1);
    }
    // A table is never many times larger than its paragraphs: its text stays a list of
    // paragraphs then.
    if (std::size_t(rows) * std::size_t(cells) > std::max<std::size_t>(4096, 8 * n)) {
        skipped_ = id;
        return moved;
    }
    QTextTableFormat format;
    format.setBorder(1);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderBrush(QColor(0x80, 0x80, 0x80));
    format.setCellSpacing(0);
    format.setCellPadding(2);
    format.setBorderCollapse(true);
    table_ = cursor.insertTable(rows, cells, format);
    id_ = id;
    row_ = p->tableRow;
    cell_ = p->tableCell;
    cursor = table_->cellAt(row_, cell_).firstCursorPosition();
    return true;
}

TablePlaces::TablePlaces(const QTextDocument &doc)
    : hasTables_(!doc.rootFrame()->childFrames().isEmpty()) {}

bool TablePlaces::locate(const QTextBlock &block, RtfParaFormat &p) {
    QTextTable *table = hasTables_ ? QTextCursor(block).currentTable() : nullptr;
    if (!table) return false;
    auto id = ids_.constFind(table);
    if (id == ids_.cend()) id = ids_.insert(table, int(ids_.size()) + 1);
    const QTextTableCell cell = table->cellAt(block.position());
    p.table = *id;
    p.tableRow = cell.row();
    p.tableCell = cell.column();
    return true;
}
