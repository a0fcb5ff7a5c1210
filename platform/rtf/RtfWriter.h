#pragma once
// Writes runs as RTF of the shape the note editor always produced: header, font table,
// colour table, \pard\plain\fN\fsN runs, \par after every paragraph and a closing \par.
#include "platform/rtf/RtfContent.h"
#include <QByteArray>

QByteArray writeRtf(const RtfContent &content);
