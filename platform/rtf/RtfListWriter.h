#pragma once
// The lists of a note as the writer gives them to readers that number by list (\lsN): the
// list table and its overrides, one list for each list of the document, so that two lists
// of one kind side by side stay two lists, each with its first number.
#include "platform/rtf/RtfContent.h"

#include <QByteArray>
#include <vector>

class RtfListTable {
  public:
    explicit RtfListTable(const RtfContent &content);
    bool empty() const { return lists_.empty(); }
    // {\*\listtable ...}{\*\listoverridetable ...}; empty when the note has no lists.
    QByteArray words() const;
    // The \lsN of a list item's list, by the item's paragraph; 0 for no item.
    int number(std::size_t paragraph) const {
        return paragraph < paragraphLists_.size() ? paragraphLists_[paragraph] : 0;
    }

  private:
    struct Level {
        RtfListStyle style = RtfListStyle::Decimal;
        int start = 1;
    };
    std::vector<std::vector<Level>> lists_; // by number from 1, each list's levels from 0
    std::vector<int> paragraphLists_;       // each paragraph's list number
};
