#include "platform/rtf/RtfTables.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <algorithm>
#include <optional>

namespace {
constexpr double kTwipsPerPixel = 15.0;
// A table's border as the note read it, in twips, and its colour: the toolkit draws whole
// pixels, and a thin line stays as thin as it was.
constexpr int kBorderTwipsKey = QTextFormat::UserProperty + 0x20;
constexpr int kBorderColorKey = QTextFormat::UserProperty + 0x21;
// The widths of the cells of rows whose cells are not the columns' widths, as the note read
// them (in twips, "row:width,width;..."): the toolkit has one set of columns for a table and
// shows the first row's.
constexpr int kRowWidthsKey = QTextFormat::UserProperty + 0x22;
// A cell's sides as the note read them ("kind width colour" for top, left, bottom and right,
// colour "-" for automatic), beside the lines the toolkit draws for them.
constexpr int kCellSidesKey = QTextFormat::UserProperty + 0x23;
constexpr int kMaxBorderTwips = 255;
// A table without a border of its own whose cells have sides of their own: the toolkit draws
// a cell's sides only in a table with a border, so it has an unseen one.
constexpr int kSidesOnlyKey = QTextFormat::UserProperty + 0x24;
// A table some of whose cells have sides of their own (only those cells' formats are read).
constexpr int kHasSidesKey = QTextFormat::UserProperty + 0x25;

QTextFrameFormat::BorderStyle shownStyle(RtfBorderKind kind) {
    using S = QTextFrameFormat::BorderStyle;
    switch (kind) {
    case RtfBorderKind::None:
        return S::BorderStyle_None;
    case RtfBorderKind::Double:
    case RtfBorderKind::DoubleWavy:
    case RtfBorderKind::Triple:
    case RtfBorderKind::ThickThinSmall:
    case RtfBorderKind::ThinThickSmall:
    case RtfBorderKind::ThinThickThinSmall:
    case RtfBorderKind::ThickThinMedium:
    case RtfBorderKind::ThinThickMedium:
    case RtfBorderKind::ThinThickThinMedium:
    case RtfBorderKind::ThickThinLarge:
    case RtfBorderKind::ThinThickLarge:
    case RtfBorderKind::ThinThickThinLarge:
        return S::BorderStyle_Double;
    case RtfBorderKind::Dotted:
        return S::BorderStyle_Dotted;
    case RtfBorderKind::Dash:
    case RtfBorderKind::SmallDash:
        return S::BorderStyle_Dashed;
    case RtfBorderKind::DotDash:
    case RtfBorderKind::DashDotStroked:
        return S::BorderStyle_DotDash;
    case RtfBorderKind::DotDotDash:
        return S::BorderStyle_DotDotDash;
    case RtfBorderKind::Inset:
        return S::BorderStyle_Inset;
    case RtfBorderKind::Outset:
        return S::BorderStyle_Outset;
    case RtfBorderKind::Emboss:
        return S::BorderStyle_Ridge;
    case RtfBorderKind::Engrave:
        return S::BorderStyle_Groove;
    default:
        return S::BorderStyle_Solid;
    }
}

void setSides(QTextTableCell cell, const RtfCellBorders &b) {
    QTextTableCellFormat f = cell.format().toTableCellFormat();
    QString kept;
    for (int k = 0; k < 4; ++k) {
        const RtfCellSide &s = b.sides[k];
        // A double line needs three pixels to show as one.
        const double pixels = s.kind == RtfBorderKind::None ? 0
                              : shownStyle(s.kind) == QTextFrameFormat::BorderStyle_Double
                                  ? std::max(3.0, qRound(s.width / kTwipsPerPixel) * 1.0)
                                  : std::max(1.0, qRound(s.width / kTwipsPerPixel) * 1.0);
        const QBrush brush(s.color ? QColor(*s.color) : QColor(Qt::black));
        const QTextFrameFormat::BorderStyle style = shownStyle(s.kind);
        switch (k) {
        case 0:
            f.setTopBorder(pixels), f.setTopBorderStyle(style), f.setTopBorderBrush(brush);
            break;
        case 1:
            f.setLeftBorder(pixels), f.setLeftBorderStyle(style), f.setLeftBorderBrush(brush);
            break;
        case 2:
            f.setBottomBorder(pixels), f.setBottomBorderStyle(style), f.setBottomBorderBrush(brush);
            break;
        default:
            f.setRightBorder(pixels), f.setRightBorderStyle(style), f.setRightBorderBrush(brush);
            break;
        }
        kept += QStringLiteral("%1 %2 %3;")
                    .arg(int(s.kind))
                    .arg(s.width)
                    .arg(s.color ? QString::number(*s.color, 16) : QStringLiteral("-"));
    }
    f.setProperty(kCellSidesKey, kept);
    cell.setFormat(f);
}

std::optional<RtfCellBorders> sidesOf(const QTextTableCell &cell) {
    const QString kept = cell.format().stringProperty(kCellSidesKey);
    if (kept.isEmpty()) return std::nullopt;
    const QList<QStringView> sides = QStringView(kept).split(u';', Qt::SkipEmptyParts);
    if (sides.size() != 4) return std::nullopt;
    RtfCellBorders b{cell.row(), cell.column(), {}};
    for (int k = 0; k < 4; ++k) {
        const QList<QStringView> parts = sides[k].split(u' ');
        if (parts.size() != 3) return std::nullopt;
        const int kind = parts[0].toInt();
        if (kind < 0 || kind > int(RtfBorderKind::ThinThickThinLarge)) return std::nullopt;
        b.sides[k].kind = RtfBorderKind(kind);
        b.sides[k].width = std::clamp(parts[1].toInt(), 0, kMaxBorderTwips);
        bool ok = false;
        const uint rgb = parts[2].toUInt(&ok, 16);
        if (ok) b.sides[k].color = QRgb(rgb);
    }
    return b;
}
const QColor kBorderGrey(0x80, 0x80, 0x80);
// The width of a page's text, shared by the columns of a table that gives none.
constexpr int kPageTwips = 8640;
constexpr int kMaxWidth = 31680;

int borderPixels(int twips) {
    return twips > 0 ? std::max(1, qRound(twips / kTwipsPerPixel)) : 0;
}

QString rowWidthsText(const std::vector<std::vector<int>> &rows) {
    QString text;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (rows[r].empty()) continue;
        text += QString::number(r) + u':';
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            text += (c ? QStringLiteral(",") : QString()) + QString::number(rows[r][c]);
        text += u';';
    }
    return text;
}

std::vector<std::vector<int>> rowWidthsOf(const QString &text, int tableRows) {
    std::vector<std::vector<int>> rows;
    for (QStringView row : QStringView(text).split(u';', Qt::SkipEmptyParts)) {
        const qsizetype colon = row.indexOf(u':');
        bool ok = false;
        const int r = row.left(colon).toInt(&ok);
        if (colon < 0 || !ok || r < 0 || r >= tableRows) continue;
        std::vector<int> widths;
        for (QStringView w : row.sliced(colon + 1).split(u','))
            widths.push_back(std::clamp(w.toInt(), 1, kMaxWidth));
        if (rows.size() <= std::size_t(r)) rows.resize(std::size_t(r) + 1);
        rows[std::size_t(r)] = std::move(widths);
    }
    return rows;
}

QTextTableFormat toTableFormat(const RtfTableFormat &t, int columns) {
    QTextTableFormat format;
    format.setBorder(borderPixels(t.border));
    format.setBorderStyle(t.border > 0 ? QTextFrameFormat::BorderStyle_Solid
                                       : QTextFrameFormat::BorderStyle_None);
    format.setBorderBrush(t.borderColor ? QColor(*t.borderColor) : kBorderGrey);
    if (t.border > 0) format.setProperty(kBorderTwipsKey, t.border);
    if (t.borderColor) format.setProperty(kBorderColorKey, QColor(*t.borderColor));
    format.setCellSpacing(0);
    format.setCellPadding(2);
    format.setBorderCollapse(true);
    if (!t.widths.empty()) {
        QList<QTextLength> lengths;
        for (int c = 0; c < columns; ++c)
            lengths.append(std::size_t(c) < t.widths.size()
                               ? QTextLength(QTextLength::FixedLength, t.widths[c] / kTwipsPerPixel)
                               : QTextLength());
        format.setColumnWidthConstraints(lengths);
    }
    if (!t.rowWidths.empty()) format.setProperty(kRowWidthsKey, rowWidthsText(t.rowWidths));
    if (!t.cellBorders.empty()) format.setProperty(kHasSidesKey, true);
    if (t.border <= 0 && !t.cellBorders.empty()) {
        format.setBorder(1);
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setBorderBrush(Qt::NoBrush);
        format.setProperty(kSidesOnlyKey, true);
    }
    return format;
}

RtfTableFormat fromTableFormat(const QTextTable &table) {
    const QTextTableFormat f = table.format();
    RtfTableFormat t;
    const int pixels = qRound(f.border());
    if (pixels <= 0 || f.borderStyle() == QTextFrameFormat::BorderStyle_None ||
        f.boolProperty(kSidesOnlyKey)) {
        t.border = 0;
    } else if (f.hasProperty(kBorderTwipsKey) &&
               borderPixels(f.intProperty(kBorderTwipsKey)) == pixels) {
        t.border = f.intProperty(kBorderTwipsKey);
    } else {
        t.border = pixels == 1 ? 10 : qRound(pixels * kTwipsPerPixel);
    }
    const QBrush brush = f.borderBrush();
    if (t.border > 0 && brush.style() != Qt::NoBrush &&
        (brush.color() != kBorderGrey || f.hasProperty(kBorderColorKey)))
        t.borderColor = brush.color().rgb();
    const QList<QTextLength> lengths = f.columnWidthConstraints();
    if (!lengths.isEmpty() && lengths.size() == table.columns()) {
        for (const QTextLength &l : lengths) {
            // A column at least a twip wide and no wider than a page can be, as the reader
            // takes them.
            if (l.type() == QTextLength::FixedLength)
                t.widths.push_back(std::clamp(qRound(l.rawValue() * kTwipsPerPixel), 1, kMaxWidth));
            else if (l.type() == QTextLength::PercentageLength)
                t.widths.push_back(
                    std::clamp(qRound(l.rawValue() * kPageTwips / 100), 1, kMaxWidth));
            else
                break;
        }
        if (t.widths.size() != std::size_t(lengths.size())) t.widths.clear();
    }
    if (f.hasProperty(kRowWidthsKey))
        t.rowWidths = rowWidthsOf(f.stringProperty(kRowWidthsKey), table.rows());
    const bool sided = f.boolProperty(kHasSidesKey);
    for (int r = 0; r < table.rows(); ++r)
        for (int c = 0; c < table.columns(); ++c) {
            const QTextTableCell cell = table.cellAt(r, c);
            if (cell.row() != r || cell.column() != c) continue;
            if (cell.rowSpan() > 1 || cell.columnSpan() > 1)
                t.spans.push_back({r, c, cell.rowSpan(), cell.columnSpan()});
            if (!sided) continue;
            if (std::optional<RtfCellBorders> sides = sidesOf(cell))
                t.cellBorders.push_back(*sides);
        }
    return t;
}
} // namespace

RtfCellPath cellPath(const RtfContent &content, const RtfParaFormat *p) {
    RtfCellPath path;
    if (!p || p->table <= 0) return path;
    RtfCellPlace inner[kMaxCellPath];
    RtfCellPlace place{p->table, p->tableRow, p->tableCell};
    int n = 0;
    while (n < kMaxCellPath) {
        inner[n++] = place;
        const RtfTableFormat &t = content.tableFormat(place.table);
        // A table is in a table before it, so no table is ever in itself.
        if (t.parent <= 0 || t.parent >= place.table) break;
        place = {t.parent, t.parentRow, t.parentCell};
    }
    path.depth = n;
    for (int k = 0; k < n; ++k)
        path.at[k] = inner[n - 1 - k];
    return path;
}

bool TableMaker::place(QTextCursor &cursor, std::size_t i) {
    const RtfCellPath path = cellPath(content_, content_.paragraphFormat(i));
    // The paragraph is in the cells of the tables down to one that was too large to make.
    int depth = 0;
    while (depth < path.depth && !skipped(path.at[depth].table))
        ++depth;
    // The tables already open that hold it; the deepest of them may have it in another cell.
    std::size_t same = 0;
    while (same < open_.size() && same < std::size_t(depth) &&
           open_[same].id == path.at[same].table) {
        const bool sameCell =
            open_[same].row == path.at[same].row && open_[same].cell == path.at[same].cell;
        ++same;
        if (!sameCell) break;
    }
    bool moved = false;
    while (open_.size() > same) {
        close(cursor);
        moved = true;
    }
    if (same > 0) {
        Open &o = open_.back();
        const RtfCellPlace &at = path.at[same - 1];
        if (o.row != at.row || o.cell != at.cell) {
            enter(cursor, o, at);
            moved = true;
        }
    }
    for (int k = int(same); k < depth; ++k) {
        if (!open(cursor, i, k, path.at[k])) break;
        moved = true;
    }
    return moved;
}

void TableMaker::enter(QTextCursor &cursor, Open &o, const RtfCellPlace &at) {
    o.row = at.row;
    o.cell = at.cell;
    cursor = o.table->cellAt(o.row, o.cell).lastCursorPosition();
    // A cell met again (in RTF of no table's order) takes a paragraph more.
    if (cursor.block().length() > 1) cursor.insertBlock();
}

bool TableMaker::open(QTextCursor &cursor, std::size_t i, int depth, const RtfCellPlace &at) {
    int rows = 0, cells = 0;
    std::size_t n = 0;
    for (std::size_t j = i;; ++j, ++n) {
        const RtfCellPath q = cellPath(content_, content_.paragraphFormat(j));
        if (q.depth <= depth || q.at[depth].table != at.table) break;
        rows = std::max(rows, q.at[depth].row + 1);
        cells = std::max(cells, q.at[depth].cell + 1);
    }
    // A table is never many times larger than its paragraphs: its text stays a list of
    // paragraphs then.
    if (std::size_t(rows) * std::size_t(cells) > std::max<std::size_t>(4096, 8 * n)) {
        skipped_.insert(at.table, true);
        return false;
    }
    const RtfTableFormat &format = content_.tableFormat(at.table);
    QTextTable *table = cursor.insertTable(rows, cells, toTableFormat(format, cells));
    open_.push_back({at.table, table, at.row, at.cell});
    cursor = table->cellAt(at.row, at.cell).firstCursorPosition();
    return true;
}

void TableMaker::close(QTextCursor &cursor) {
    const Open o = open_.back();
    open_.pop_back();
    // Cells are merged once they have their text; an empty cell adds nothing to the one it
    // is merged into.
    const int rows = o.table->rows(), columns = o.table->columns();
    // A cell's format is its first paragraph mark's, which the paragraph's text set: its
    // sides go on once it has its text.
    for (const RtfCellBorders &b : content_.tableFormat(o.id).cellBorders)
        if (b.row >= 0 && b.cell >= 0 && b.row < rows && b.cell < columns)
            setSides(o.table->cellAt(b.row, b.cell), b);
    const std::vector<RtfCellSpan> &spans = content_.tableFormat(o.id).spans;
    // The toolkit's merge removes an empty merged cell's paragraph into the paragraph before
    // it, which then has the removed one's formats: such a cell takes that paragraph's first.
    QList<bool> covered;
    for (const RtfCellSpan &s : spans) {
        if (s.row < 0 || s.cell < 0 || s.row >= rows || s.cell >= columns) continue;
        if (covered.isEmpty()) covered.resize(qsizetype(rows) * columns);
        for (int r = s.row; r < std::min(s.row + s.rows, rows); ++r)
            for (int c = s.cell; c < std::min(s.cell + s.cells, columns); ++c)
                if (r != s.row || c != s.cell) covered[qsizetype(r) * columns + c] = true;
    }
    for (qsizetype i = 0; i < covered.size(); ++i) {
        if (!covered[i]) continue;
        const QTextTableCell cell = o.table->cellAt(int(i / columns), int(i % columns));
        if (cell.firstPosition() != cell.lastPosition()) continue;
        QTextCursor in = cell.firstCursorPosition();
        const QTextBlock before = in.block().previous();
        in.setBlockFormat(before.blockFormat());
        in.setBlockCharFormat(before.charFormat());
    }
    for (const RtfCellSpan &s : spans) {
        if (s.row < 0 || s.cell < 0 || s.row >= rows || s.cell >= columns) continue;
        const int down = std::min(s.rows, rows - s.row),
                  across = std::min(s.cells, columns - s.cell);
        if (down * across > 1) o.table->mergeCells(s.row, s.cell, down, across);
    }
    cursor = o.table->lastCursorPosition();
    cursor.movePosition(QTextCursor::NextBlock);
}

void TableMaker::finish(const QTextCursor &cursor) {
    QTextCursor c = cursor;
    while (!open_.empty())
        close(c);
}

TablePlaces::TablePlaces(const QTextDocument &doc)
    : hasTables_(!doc.rootFrame()->childFrames().isEmpty()) {}

int TablePlaces::idOf(QTextTable *table) {
    if (auto id = ids_.constFind(table); id != ids_.cend()) return *id;
    // The table that holds this one comes first.
    auto *outer = qobject_cast<QTextTable *>(table->parentFrame());
    const int parent = outer ? idOf(outer) : 0;
    RtfTableFormat format = fromTableFormat(*table);
    if (outer) {
        const QTextTableCell cell = outer->cellAt(table->firstPosition());
        format.parent = parent;
        format.parentRow = cell.row();
        format.parentCell = cell.column();
    }
    formats_.push_back(std::move(format));
    const int id = int(formats_.size());
    ids_.insert(table, id);
    return id;
}

bool TablePlaces::locate(const QTextBlock &block, RtfParaFormat &p) {
    QTextTable *table = hasTables_ ? QTextCursor(block).currentTable() : nullptr;
    if (!table) return false;
    const QTextTableCell cell = table->cellAt(block.position());
    p.table = idOf(table);
    p.tableRow = cell.row();
    p.tableCell = cell.column();
    return true;
}

bool TablePlaces::beforeTableInCell(const QTextBlock &block) const {
    if (!hasTables_ || block.length() != 1) return false;
    const QTextBlock next = block.next();
    if (!next.isValid()) return false;
    QTextTable *outer = QTextCursor(block).currentTable();
    QTextTable *inner = QTextCursor(next).currentTable();
    if (!outer || !inner || inner == outer || inner->parentFrame() != outer) return false;
    return outer->cellAt(block.position()).firstPosition() == block.position();
}
