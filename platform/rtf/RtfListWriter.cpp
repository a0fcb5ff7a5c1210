#include "platform/rtf/RtfListWriter.h"

#include <algorithm>
#include <map>

RtfListTable::RtfListTable(const RtfContent &content)
    : paragraphLists_(content.paragraphs.size(), 0) {
    // The lists as the document makes them of the items: adjacent items of one list id and
    // level are one list, a shallower item ends the deeper levels' lists, a paragraph of no
    // list ends them all. Each is a list of its own here, numbered at the item's level.
    std::map<std::pair<int, int>, int> open;
    for (std::size_t i = 0; i < content.paragraphs.size(); ++i) {
        const RtfParaFormat *p = content.paragraphFormat(i);
        if (!p || p->list == RtfListStyle::None) {
            open.clear();
            continue;
        }
        const int level = std::clamp(p->listLevel, 0, 8);
        const std::pair<int, int> key(p->listId, level);
        open.erase(open.upper_bound(key), open.lower_bound({p->listId + 1, 0}));
        auto number = open.find(key);
        if (number == open.end()) {
            number = open.emplace(key, int(lists_.size()) + 1).first;
            // The levels before the item's number as it does.
            lists_.push_back({std::size_t(level) + 1, Level{p->list, p->listStart}});
        }
        paragraphLists_[i] = number->second;
    }
}

QByteArray RtfListTable::words() const {
    if (lists_.empty()) return {};
    QByteArray w = "{\\*\\listtable";
    for (std::size_t i = 0; i < lists_.size(); ++i) {
        const QByteArray id = QByteArray::number(int(i) + 1);
        w += "{\\list\\listtemplateid" + id;
        for (std::size_t level = 0; level < lists_[i].size(); ++level) {
            const Level &l = lists_[i][level];
            // The number formats of \levelnfc: 0 decimal, 1 and 2 upper and lower Roman, 3
            // and 4 upper and lower letters, 23 a bullet.
            constexpr int kFormats[] = {0, 23, 0, 4, 3, 2, 1};
            const QByteArray format = QByteArray::number(kFormats[int(l.style)]);
            w += "{\\listlevel\\levelnfc" + format + "\\levelnfcn" + format +
                 "\\leveljc0\\leveljcn0\\levelfollow0\\levelstartat" + QByteArray::number(l.start);
            // A bullet is the Symbol font's (\f1), as the older numbering's {\pntxtb\'b7}: in
            // the text's own font word processors draw a smaller one.
            if (l.style == RtfListStyle::Bullet)
                w += "{\\leveltext\\'01\\u-3913 ?;}{\\levelnumbers;}\\f1";
            else
                w += "{\\leveltext\\'02\\'0" + QByteArray::number(int(level)) +
                     ".;}{\\levelnumbers\\'01;}";
            w += "\\fi-360\\li" + QByteArray::number(360 * (int(level) + 2)) + "}";
        }
        w += "{\\listname ;}\\listid" + id + "}";
    }
    w += "}\r\n{\\*\\listoverridetable";
    for (std::size_t i = 0; i < lists_.size(); ++i) {
        const QByteArray id = QByteArray::number(int(i) + 1);
        w += "{\\listoverride\\listid" + id + "\\listoverridecount0\\ls" + id + "}";
    }
    w += "}\r\n";
    return w;
}
