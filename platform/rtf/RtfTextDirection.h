#pragma once
// Stretches of right-to-left text (Hebrew, Arabic and the like) within a paragraph, which
// the writer marks so that word processors apply the run's formats to those scripts too.
#include <QChar>
#include <QStringView>

// False for every character outside the blocks of right-to-left scripts, cheaply.
inline bool mayBeRightToLeft(char16_t c) {
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFEFF) ||
           QChar::isHighSurrogate(c);
}
// True when the character at i (a surrogate pair counted whole) is strongly right-to-left.
bool isRightToLeftAt(QStringView text, qsizetype i);
// The end of the right-to-left stretch that starts at `start`: after the last strongly
// right-to-left character before a strongly left-to-right one, so that spaces and digits
// between two right-to-left words belong to the stretch and those after it do not.
qsizetype rightToLeftEnd(QStringView text, qsizetype start);
