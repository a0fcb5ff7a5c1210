#pragma once
// Text that word processors show where a document holds a field instruction or a note
// mark rather than the text itself.
#include "platform/rtf/RtfControlWords.h"

#include <QString>
#include <QStringView>

// The display text of a MACROBUTTON field ("MACROBUTTON name text"), the placeholder that
// letter templates show; empty for any other instruction.
QString macroButtonText(QStringView instruction);
// n in lower-case Roman numerals ("xiv"); empty for n below 1.
QString roman(int n);
// n in lower-case letters as word processors number lists and notes: a to z, then aa to
// zz, then aaa to zzz and on, each letter repeated (27 is "aa", 28 "bb"); n below 1 or
// past 780 (30 letters) in digits.
QString letters(int n);
// The mark of the n-th footnote or endnote (n from 1), raised as superscript characters
// where the whole mark has them.
QString noteMark(int number, RtfNoteNumbering numbering);
