#pragma once
// Stretches of right-to-left text (Hebrew, Arabic and the like) within a paragraph, which
// the writer marks so that word processors apply the run's formats to those scripts too.
#include <QStringView>

// True when the text holds a strongly right-to-left character.
bool hasRightToLeft(QStringView text);
// The next right-to-left stretch at or after `from`: it starts at a strongly right-to-left
// character and ends after the last one before a strongly left-to-right character, so
// spaces and digits between two right-to-left words belong to it. Gives {start, end};
// start == text.size() when there is none.
struct TextStretch {
    qsizetype start;
    qsizetype end;
};
TextStretch nextRightToLeft(QStringView text, qsizetype from);
