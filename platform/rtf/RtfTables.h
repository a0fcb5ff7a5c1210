#pragma once
// Tables between the codec's paragraphs and a QTextDocument: the document's tables made from
// the paragraphs' places in them, and each block's place read back.
#include "platform/rtf/RtfContent.h"

#include <QHash>
#include <cstddef>

class QTextBlock;
class QTextCursor;
class QTextDocument;
class QTextTable;

// The tables of the paragraphs being inserted: a table's size is that of its paragraphs'
// rows and cells, and each paragraph goes into its cell.
class TableMaker {
  public:
    explicit TableMaker(const RtfContent &content) : content_(content) {}
    // Moves the cursor to where paragraph i goes when that is a cell or the paragraph after
    // a table: then the break before it makes no block of its own.
    bool place(QTextCursor &cursor, std::size_t i);

  private:
    const RtfContent &content_;
    QTextTable *table_ = nullptr;
    int id_ = 0;
    int skipped_ = 0;
    int row_ = 0, cell_ = 0;
};

// Where the blocks of a document are in its tables, each table numbered from 1 in order.
class TablePlaces {
  public:
    explicit TablePlaces(const QTextDocument &doc);
    // Sets the table, row and cell of a block in a table; false for a block in none.
    bool locate(const QTextBlock &block, RtfParaFormat &p);

  private:
    bool hasTables_;
    QHash<const QTextTable *, int> ids_;
};
