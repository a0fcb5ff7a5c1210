#pragma once
// Tables between the codec's paragraphs and a QTextDocument: the document's tables made from
// the paragraphs' places in them, and each block's place read back. A table in a cell is a
// table of its own whose format names the cell.
#include "platform/rtf/RtfContent.h"

#include <QHash>
#include <cstddef>
#include <vector>

class QTextBlock;
class QTextCursor;
class QTextDocument;
class QTextTable;

// The cells that hold a paragraph, the outermost table's first and its own last; no more
// than kMaxCellPath deep (the innermost ones then).
constexpr int kMaxCellPath = 8;
struct RtfCellPlace {
    int table = 0, row = 0, cell = 0;
    bool operator==(const RtfCellPlace &) const = default;
};
struct RtfCellPath {
    int depth = 0; // 0: in no table
    RtfCellPlace at[kMaxCellPath];
};
RtfCellPath cellPath(const RtfContent &content, const RtfParaFormat *p);

// The tables of the paragraphs being inserted: a table's size is that of its paragraphs'
// rows and cells, and each paragraph goes into its cell.
class TableMaker {
  public:
    explicit TableMaker(const RtfContent &content) : content_(content) {}
    // Moves the cursor to where paragraph i goes when that is a cell or the paragraph after
    // a table: then the break before it makes no block of its own.
    bool place(QTextCursor &cursor, std::size_t i);
    // Ends the tables still open (their merged cells are merged when they end).
    void finish(const QTextCursor &cursor);

  private:
    struct Open {
        int id = 0;
        QTextTable *table = nullptr;
        int row = 0, cell = 0;
    };
    bool open(QTextCursor &cursor, std::size_t i, int depth, const RtfCellPlace &at);
    void close(QTextCursor &cursor);
    void enter(QTextCursor &cursor, Open &table, const RtfCellPlace &at);
    bool skipped(int id) const { return skipped_.contains(id); }

    const RtfContent &content_;
    std::vector<Open> open_; // from the outermost
    QHash<int, bool> skipped_;
};

// Where the blocks of a document are in its tables, each table numbered from 1 in order
// (a table in a cell after the table that holds it), and the tables' formats.
class TablePlaces {
  public:
    explicit TablePlaces(const QTextDocument &doc);
    // Sets the table, row and cell of a block in a table; false for a block in none.
    bool locate(const QTextBlock &block, RtfParaFormat &p);
    // The empty paragraph the toolkit keeps before a table at the start of a cell.
    bool beforeTableInCell(const QTextBlock &block) const;
    std::vector<RtfTableFormat> takeFormats() { return std::move(formats_); }

  private:
    int idOf(QTextTable *table);
    bool hasTables_;
    QHash<const QTextTable *, int> ids_;
    std::vector<RtfTableFormat> formats_;
};
