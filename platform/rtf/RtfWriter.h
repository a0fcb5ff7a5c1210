#pragma once
// Writes runs as RTF of the shape the note editor always produced: header, font table,
// colour table, \pard\plain\fN\fsN runs, \par after every paragraph and a closing \par.
#include "platform/rtf/RtfContent.h"
#include <QByteArray>
#include <QByteArrayView>
#include <functional>

// With a prefix, the RTF follows those bytes in the array that comes back (a note file's
// items before its body), so the body is not copied once more behind them.
QByteArray writeRtf(const RtfContent &content, QByteArrayView prefix = {});
// The same bytes handed to `sink` in pieces as they are written (to a file, say); after the
// sink returns false nothing more is handed to it.
using RtfSink = std::function<bool(QByteArrayView)>;
void writeRtf(const RtfContent &content, QByteArrayView prefix, const RtfSink &sink);
