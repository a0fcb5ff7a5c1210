#pragma once
// The writer's tables: the rows the paragraphs in cells make, each row's definition before
// its first paragraph and the ends of cells and rows.
#include "platform/rtf/RtfContent.h"

#include <QByteArray>
#include <cstddef>
#include <vector>

class TableRows {
  public:
    explicit TableRows(const RtfContent &content);
    // The row's definition (\trowd and its cells) when paragraph i starts a row, else empty.
    QByteArray rowStart(std::size_t i) const;
    // Whether paragraph i is in a table's cell.
    bool inTable(std::size_t i) const { return cellOf(i) != nullptr; }
    // What ends paragraph i when it is a cell's last (\cell, and \row after a row's last
    // cell); nullptr for a paragraph that ends with \par.
    const char *paragraphEnd(std::size_t i) const;

  private:
    const RtfParaFormat *cellOf(std::size_t i) const;
    const RtfContent &content_;
    std::vector<int> rowCells_; // per paragraph that starts a row, its number of cells
};
