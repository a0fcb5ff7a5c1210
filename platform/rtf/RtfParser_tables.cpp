#include "platform/rtf/RtfParser.h"

#include <algorithm>
#include <utility>

namespace rtf_reader {
namespace {
// The widest line a border has, in twips, and the width of a column.
constexpr int kMaxBorder = 255;
constexpr int kMaxColumnWidth = 31680;
// A side with a line and no width is drawn thin.
constexpr int kThinBorder = 10;
} // namespace

void RtfParser::tableWord(RtfWordInfo info, int value) {
    GroupState &s = state();
    const bool definition = s.dest == Dest::Text || s.dest == Dest::TableRow;
    switch (info.word) {
    case RtfWord::Cell:
    case RtfWord::NestedCell: {
        // A cell's paragraph ends with it: \cell in the outermost table, \nestcell in a table
        // in a cell, and either one ends the cell of its paragraph's depth. Outside a table,
        // cells are separated by tabs.
        if (s.dest != Dest::Text) break;
        const int depth = tableDepth(s.para);
        if (depth > 0)
            endCell(depth);
        else if (info.word == RtfWord::Cell)
            out_.endCell();
        else
            paragraphBreak();
        break;
    }
    case RtfWord::Row:
        if (s.dest != Dest::Text) break;
        if (!openTables_.empty())
            endRow(1, rowDefs_[0]);
        else
            text().endRow(s.format);
        break;
    case RtfWord::NestedRow: {
        // A table in a cell ends its row in the row's definition.
        if (!definition) break;
        const int depth = tableDepth(s.para);
        if (depth >= 2 && int(openTables_.size()) >= depth) endRow(depth, rowDefs_[1]);
        break;
    }
    case RtfWord::NestedTableProps:
        s.dest = parentDest() == Dest::Text ? Dest::TableRow : Dest::Skip;
        break;
    case RtfWord::InTable:
        s.para.inTable = true;
        break;
    case RtfWord::Nesting:
        s.para.nesting = std::uint8_t(std::clamp(value, 0, kMaxTableDepth));
        s.para.inTable = value > 0;
        break;
    case RtfWord::RowDefaults:
        if (!definition) break;
        endBorderSide();
        rowDef() = RtfRowDef{};
        borderOf_ = BorderOf::Nothing;
        break;
    case RtfWord::RowLeft:
        if (definition) rowDef().left = value;
        break;
    case RtfWord::CellRight: {
        if (!definition) break;
        endBorderSide();
        borderOf_ = BorderOf::Nothing;
        RtfRowDef &def = rowDef();
        def.next.right = value;
        if (def.cells.size() < std::size_t(kMaxTableCells)) def.cells.push_back(def.next);
        def.next = RtfRowCell{};
        break;
    }
    case RtfWord::CellMerge:
        if (definition) rowDef().next.merge |= std::uint8_t(info.ch);
        break;
    case RtfWord::CellBorder:
    case RtfWord::RowBorder:
    case RtfWord::OtherBorder:
        if (!definition) break;
        endBorderSide();
        borderOf_ = info.word == RtfWord::CellBorder  ? BorderOf::Cell
                    : info.word == RtfWord::RowBorder ? BorderOf::Row
                                                      : BorderOf::Nothing;
        borderSide_ = info.word == RtfWord::CellBorder ? std::clamp<int>(info.ch, 0, 3) : 0;
        break;
    case RtfWord::BorderStyle:
        side_.kind = std::uint8_t(info.ch);
        break;
    case RtfWord::BorderWidth:
        side_.width = std::clamp(value, 0, kMaxBorder);
        break;
    case RtfWord::BorderColor:
        side_.color = std::max(0, value);
        break;
    default:
        break;
    }
}

void RtfParser::endBorderSide() {
    RtfBorderSide side = std::exchange(side_, RtfBorderSide{});
    if (borderOf_ == BorderOf::Nothing || side.kind == 0 || side.width == 0) return;
    if (side.width < 0) side.width = kThinBorder;
    if (borderOf_ == BorderOf::Cell) {
        rowDef().next.sides[borderSide_] = side;
        return;
    }
    RtfRowCell &of = rowDef().row;
    of.border = std::max(of.border, side.width);
    // The first colour the colour table has.
    if (!out_.color(of.borderColor)) of.borderColor = side.color;
}

// The paragraph placed in the innermost open cell; with no table open, outside tables.
RtfParaKey RtfParser::inOpenCell(RtfParaKey para) const {
    para.inTable = !openTables_.empty();
    para.nesting = std::uint8_t(openTables_.size());
    if (!openTables_.empty()) {
        const OpenTable &cell = openTables_.back();
        para.table = cell.table;
        para.tableRow = cell.row;
        para.tableCell = cell.cell;
    }
    return para;
}

// The tables deeper than `depth` end. A cell whose last paragraph was in a table in it gets
// an empty paragraph of its own after that table (as the document has one there), for the
// cells of the depths down to `lowest`; none while a paragraph is still open.
void RtfParser::closeTables(std::size_t depth, std::size_t lowest) {
    // The innermost cell's own paragraph after a table in it comes before its table ends.
    if (openTables_.size() > depth) endParagraphAfterTable();
    while (out_.atParagraphStart() && openTables_.size() > std::max(depth, lowest)) {
        openTables_.pop_back();
        out_.setParagraph(inOpenCell(state().para));
        out_.put(state().format, '\n');
    }
    if (openTables_.size() > depth) openTables_.resize(depth);
}

// A row or the note that ends in a table in a cell: the open paragraph ends first, then
// the cell of `depth` ends with a paragraph of its own after that table.
void RtfParser::endTablesInCell(int depth) {
    if (afterInnerTable_ && openTables_.size() == std::size_t(depth)) {
        // A paragraph begun after a table in the cell ends with the cell; so does the cell's
        // own paragraph after that table when the text that ended the table gave none.
        if (!out_.atParagraphStart())
            text().put(state().format, '\n');
        else if (!endParagraphAfterTable())
            return;
        if (openTables_.size() < std::size_t(depth)) return;
        OpenTable &open = openTables_[std::size_t(depth) - 1];
        open.cell = std::min(open.cell + 1, kMaxTableCells - 1);
        return;
    }
    if (openTables_.size() <= std::size_t(depth)) return;
    if (!out_.atParagraphStart()) {
        // In whatever destination the note ends.
        text().put(state().format, '\n');
        if (!out_.paragraph().inTable) closeTables(0, 1);
    }
    if (openTables_.size() <= std::size_t(depth)) return;
    closeTables(std::size_t(depth), std::size_t(depth));
    OpenTable &open = openTables_[std::size_t(depth) - 1];
    open.cell = std::min(open.cell + 1, kMaxTableCells - 1);
}

// The paragraph of the innermost open cell after the table in it, where the text that ended
// that table gave no character and the cell ends or the text leaves the table.
bool RtfParser::owesParagraphAfterTable() const {
    return afterInnerTable_ && !openTables_.empty() && out_.atParagraphStart() &&
           std::size_t(tableDepth(out_.lastParagraph())) > openTables_.size();
}

bool RtfParser::endParagraphAfterTable() {
    if (!owesParagraphAfterTable()) return false;
    out_.setParagraph(inOpenCell(state().para));
    out_.put(state().format, '\n');
    return true;
}

void RtfParser::endCell(int depth) {
    text().put(state().format, '\n'); // opens the tables down to the cell's
    // A table in the cell ends with it; a paragraph begun in that table ended there, and the
    // cell has one of its own after it.
    closeTables(std::size_t(depth), std::size_t(depth));
    if (openTables_.size() < std::size_t(depth)) return;
    OpenTable &open = openTables_[std::size_t(depth) - 1];
    open.cell = std::min(open.cell + 1, kMaxTableCells - 1);
}

// A row takes its definition in force at its end; the table has the first row's column
// widths (and a longer row's for the columns beyond), a border when any row has one, and
// the row's merged cells.
void RtfParser::endRow(int depth, RtfRowDef &def) {
    endTablesInCell(depth);
    if (openTables_.size() < std::size_t(depth)) return; // the paragraph ended the table
    endBorderSide();
    borderOf_ = BorderOf::Nothing;
    OpenTable &open = openTables_[std::size_t(depth) - 1];
    // A row without a cell ended is no row.
    if (open.cell > 0) {
        RtfTableFormat &table = out_.table(open.table);
        const std::size_t n = def.cells.size();
        auto widthOf = [&](std::size_t c) {
            const int left = c == 0 ? def.left : def.cells[c - 1].right;
            return std::clamp(def.cells[c].right - left, 1, kMaxColumnWidth);
        };
        const std::size_t known = std::min(n, table.widths.size());
        std::size_t same = 0;
        while (same < known && widthOf(same) == table.widths[same])
            ++same;
        if (same < known) {
            table.rowWidths.resize(std::size_t(open.row) + 1);
            std::vector<int> &widths = table.rowWidths[std::size_t(open.row)];
            for (std::size_t c = 0; c < n; ++c)
                widths.push_back(widthOf(c));
        }
        for (std::size_t c = table.widths.size(); c < n; ++c)
            table.widths.push_back(widthOf(c));
        auto border = [&](const RtfRowCell &cell) {
            if (cell.border <= 0) return;
            table.border = std::max(table.border, cell.border);
            if (!table.borderColor && cell.borderColor > 0)
                table.borderColor = out_.color(cell.borderColor);
        };
        border(def.row);
        // A cell of one line all round gives the table its border; one whose sides are not
        // all one single line keeps each side.
        for (std::size_t c = 0; c < n; ++c) {
            const RtfBorderSide *read = def.cells[c].sides;
            // Most cells have one line all round.
            if (std::all_of(read, read + 4, [&](const RtfBorderSide &s) {
                    return s.kind == std::uint8_t(RtfBorderKind::Single) &&
                           s.width == read[0].width && s.color == read[0].color;
                })) {
                table.border = std::max(table.border, read[0].width);
                if (!table.borderColor) table.borderColor = out_.color(read[0].color);
                continue;
            }
            RtfCellBorders cell{open.row, int(c), {}};
            for (int k = 0; k < 4; ++k)
                if (read[k].kind != 0)
                    cell.sides[k] = {RtfBorderKind(read[k].kind), read[k].width,
                                     out_.color(read[k].color)};
            const RtfCellSide *sides = cell.sides;
            const bool oneLine = std::all_of(sides, sides + 4, [&](const RtfCellSide &s) {
                return s.kind == RtfBorderKind::Single && s == sides[0];
            });
            const bool none = std::all_of(sides, sides + 4, [](const RtfCellSide &s) {
                return s.kind == RtfBorderKind::None;
            });
            if (oneLine) {
                table.border = std::max(table.border, sides[0].width);
                if (!table.borderColor) table.borderColor = sides[0].color;
            } else if (!none && c < std::size_t(open.cell)) {
                table.cellBorders.push_back(cell);
            }
        }
        // Merges of the cells the row has.
        const std::size_t cells = std::min(n, std::size_t(open.cell));
        if (open.columnSpans.size() < n) open.columnSpans.resize(n, -1);
        std::fill(open.columnSpans.begin() + qsizetype(cells), open.columnSpans.end(), -1);
        for (std::size_t c = 0; c < cells; ++c) {
            const RtfRowCell &cell = def.cells[c];
            if (cell.merge & std::uint8_t(RtfCellMerge::First)) {
                std::size_t end = c + 1;
                while (end < cells && (def.cells[end].merge & std::uint8_t(RtfCellMerge::Merged)))
                    ++end;
                if (end > c + 1) table.spans.push_back({open.row, int(c), 1, int(end - c)});
            }
            int &down = open.columnSpans[c];
            if (cell.merge & std::uint8_t(RtfCellMerge::FirstOfColumn)) {
                down = int(table.spans.size());
                table.spans.push_back({open.row, int(c), 1, 1});
            } else if ((cell.merge & std::uint8_t(RtfCellMerge::MergedInColumn)) && down >= 0) {
                ++table.spans[std::size_t(down)].rows;
            } else {
                down = -1;
            }
        }
        open.row = std::min(open.row + 1, kMaxTableRows - 1);
    }
    open.cell = 0;
    openTables_.resize(std::size_t(depth));
}

// Whether the last paragraph ended was in a table at `level` (from 0) that is in the cell the
// next table at that level would be in (or in the note), and no longer open.
bool RtfParser::besideLastTable(std::size_t level) {
    const RtfParaKey &last = out_.lastParagraph();
    const int lastDepth = tableDepth(last);
    if (last.table <= 0 || std::size_t(lastDepth) <= level) return false;
    int table = last.table;
    for (int d = lastDepth; std::size_t(d) > level + 1; --d) {
        const int parent = out_.table(table).parent;
        if (parent <= 0 || parent >= table) return false;
        table = parent;
    }
    const RtfTableFormat &f = out_.table(table);
    if (level == 0) return f.parent == 0;
    const OpenTable &cell = openTables_[level - 1];
    return f.parent == cell.table && f.parentRow == cell.row && f.parentCell == cell.cell;
}

RtfRunBuilder &RtfParser::tableText(const RtfParaKey &para) {
    const int depth = tableDepth(para);
    // A paragraph begun in a cell of a table in a cell ends there, one begun in a cell after
    // a table in it ends in that cell, and one begun in a cell ends in that cell, not in a
    // table in it: a table in a cell begins and ends with paragraphs, and the writer has no
    // way to put one elsewhere without a paragraph between.
    const bool starts = out_.atParagraphStart();
    if (starts && depth == 0) endParagraphAfterTable();
    // Text that gives no character begins no paragraph.
    if (starts && !owesParagraphAfterTable()) afterInnerTable_ = false;
    const std::size_t opened = openTables_.size();
    const bool shallower = opened > std::size_t(depth) && (opened >= 2 || afterInnerTable_);
    const bool deeper = opened >= 1 && opened < std::size_t(depth);
    if ((shallower || deeper) && !starts) {
        out_.setParagraph(inOpenCell(para));
        return out_;
    }
    if (depth == 0) {
        // Text of no cell after a table: the table ends with a paragraph that ends outside
        // (tables in its cells end now).
        if (openTables_.size() > 1) closeTables(1, 1);
        out_.setParagraph(para);
        return out_;
    }
    // Text ends the tables in its cell; the tables it is in begin with it if they have not.
    if (openTables_.size() > std::size_t(depth)) {
        closeTables(std::size_t(depth), std::size_t(depth) + 1);
        afterInnerTable_ = true;
    }
    while (openTables_.size() < std::size_t(depth)) {
        // Two tables side by side (in the note or in one cell) have a paragraph between them:
        // the writer's RTF would make them one.
        if (out_.atParagraphStart() && besideLastTable(openTables_.size())) {
            out_.setParagraph(inOpenCell(para));
            out_.put(state().format, '\n');
        }
        RtfTableFormat table;
        table.border = 0; // until a row gives one
        if (!openTables_.empty()) {
            const OpenTable &outer = openTables_.back();
            table.parent = outer.table;
            table.parentRow = outer.row;
            table.parentCell = outer.cell;
        }
        openTables_.push_back({out_.addTable(std::move(table)), 0, 0, {}});
    }
    const OpenTable &open = openTables_.back();
    RtfParaKey in = para;
    in.table = open.table;
    in.tableRow = open.row;
    in.tableCell = open.cell;
    out_.setParagraph(in);
    return out_;
}
} // namespace rtf_reader
