#pragma once
// The writer's tables: the rows the paragraphs in cells make, each row's definition (its
// cells' widths, borders and merges) and the ends of cells and rows. A table in a cell is
// written as word processors since 2000 write it: its paragraphs at their depth (\itapN),
// each cell ended by \nestcell and each row by its definition in {\*\nesttableprops}, with
// a paragraph mark for readers without such tables in {\nonesttables}.
#include "platform/rtf/RtfContent.h"
#include "platform/rtf/RtfTables.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <cstddef>
#include <functional>
#include <vector>

class TableRows {
  public:
    // colorNumber gives a border's colour its number in the colour table; it is asked for
    // each one here, before the table is written.
    TableRows(const RtfContent &content, const std::function<int(QRgb)> &colorNumber);
    // What goes before paragraph i's \pard: the definition of an outermost row it starts,
    // and the empty cells before its cell in a row it starts.
    QByteArray rowStart(std::size_t i) const;
    // Whether paragraph i is in a table's cell.
    bool inTable(std::size_t i) const { return cellOf(i) != nullptr; }
    // The depth of a table (1: in no table's cell).
    int depth(int table) const;
    // What ends paragraph i when it is a cell's last (\cell or \nestcell, the empty cells
    // after it, the row's end); empty for a paragraph that ends with \par.
    QByteArray paragraphEnd(std::size_t i) const;

  private:
    const RtfParaFormat *cellOf(std::size_t i) const;
    RtfCellPath pathOf(std::size_t i) const { return cellPath(content_, cellOf(i)); }
    int cells(int table, int row) const;
    int width(int table) const;
    QByteArray rowDefinition(int table, int row) const;
    static QByteArray emptyCell(int depth);
    // The end of a row of a table at depth k + 1.
    QByteArray rowEnd(int k, int table, int row) const;

    const RtfContent &content_;
    QHash<quint64, int> rowCells_;        // by table and row: its number of cells
    QHash<quint64, std::uint8_t> merges_; // by table, row and cell: RtfCellMerge flags
    QSet<quint64> emptyRows_;             // by table and row: rows all merged into those above
    std::vector<int> borderColors_;       // by table - 1: a colour number, 0: none
    QHash<quint64, QByteArray> sides_;    // by table, row and cell: a cell's own sides
    QSet<int> sided_;                     // tables with such cells
};
