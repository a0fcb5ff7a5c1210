#pragma once
// Writes runs as RTF of the shape the note editor always produced: header, font table,
// colour table, \pard\plain\fN\fsN runs, \par after every paragraph and a closing \par.
#include "platform/rtf/RtfContent.h"
#include <QByteArray>
#include <QByteArrayView>

// With a prefix, the RTF follows those bytes in the array that comes back (a note file's
// items before its body), so the body is not copied once more behind them.
QByteArray writeRtf(const RtfContent &content, QByteArrayView prefix = {});
