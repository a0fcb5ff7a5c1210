#include "platform/rtf/RtfParser.h"

#include <algorithm>

namespace rtf_reader {

void RtfParser::tableWord(RtfWord word) {
    GroupState &s = state();
    const RtfFormatKey &f = s.format;
    switch (word) {
    case RtfWord::Cell:
        // A cell's paragraph ends with it; outside a table, cells are separated by tabs.
        if (s.dest != Dest::Text) break;
        if (s.para.inTable) {
            text().put(f, '\n');
            // Tables have at most 63 cells a row.
            tableCell_ = std::min(tableCell_ + 1, 62);
        } else {
            out_.endCell();
        }
        break;
    case RtfWord::Row:
        if (s.dest != Dest::Text) break;
        if (tableOpen_) {
            // A row without a cell ended is no row.
            if (tableCell_ > 0) tableRow_ = std::min(tableRow_ + 1, kMaxTableRows - 1);
            tableCell_ = 0;
        } else {
            text().endRow(f);
        }
        break;
    case RtfWord::InTable:
        s.para.inTable = true;
        break;
    case RtfWord::NestedCell:
        // A table in a cell is read as paragraphs of that cell.
        if (s.dest == Dest::Text) paragraphBreak();
        break;
    default:
        break;
    }
}

RtfRunBuilder &RtfParser::tableText(const RtfParaKey &para) {
    if (!para.inTable) {
        // Text of no cell after a table: the table ends with a paragraph that ends outside.
        out_.setParagraph(para);
        return out_;
    }
    if (!tableOpen_) {
        tableOpen_ = true;
        ++tables_;
        tableRow_ = tableCell_ = 0;
    }
    RtfParaKey in = para;
    in.table = tables_;
    in.tableRow = tableRow_;
    in.tableCell = tableCell_;
    out_.setParagraph(in);
    return out_;
}

} // namespace rtf_reader
