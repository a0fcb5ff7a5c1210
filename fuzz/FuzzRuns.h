#pragma once
// Runs compared by what they show: the text and the format of every character, whatever
// the split into runs and the order of the format table.
#include "platform/rtf/RtfContent.h"

#include <QString>
#include <vector>

struct ShownRun {
    QString text;
    RtfCharFormat format;
    bool operator==(const ShownRun &) const = default;
};

// Adjacent runs of equal format merged, empty runs dropped.
std::vector<ShownRun> shownRuns(const RtfContent &content);
// Each paragraph's format (the default where it has none; list items in the lists the
// document makes of them) and the pictures, which a round trip keeps as they were.
std::vector<RtfParaFormat> shownParagraphs(const RtfContent &content);
// Each paragraph's cells and each table's place, border and merged cells, tables numbered
// by first appearance.
QString shownTables(const RtfContent &content);
// A one-line description of the first difference, empty when `a` and `b` show the same.
QString firstDifference(const std::vector<ShownRun> &a, const std::vector<ShownRun> &b);
