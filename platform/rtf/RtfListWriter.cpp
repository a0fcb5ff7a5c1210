#include "platform/rtf/RtfListWriter.h"

#include <algorithm>

RtfListTable::RtfListTable(const RtfContent &content) {
    for (const RtfParaFormat &p : content.paraFormats) {
        if (p.list == RtfListStyle::None) continue;
        auto number = numbers_.constFind(p.listId);
        if (number == numbers_.cend()) {
            number = numbers_.insert(p.listId, int(lists_.size()) + 1);
            lists_.emplace_back();
        }
        std::vector<Level> &levels = lists_[std::size_t(*number - 1)];
        const std::size_t level = std::size_t(std::clamp(p.listLevel, 0, 8));
        // A level before a deeper item's numbers as that item does until an item of its own
        // says otherwise; the first item of a level gives the level's numbering.
        if (levels.size() <= level) levels.resize(level + 1, Level{p.list, p.listStart, false});
        if (!levels[level].known) levels[level] = Level{p.list, p.listStart, true};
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
            if (l.style == RtfListStyle::Bullet)
                w += "{\\leveltext\\'01\\u8226 ?;}{\\levelnumbers;}";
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
