// Placeholder until the real writer lands.
#include "platform/RtfWriter.h"
QByteArray writeRtf(const RtfContent &) { return "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}}\r\n\\par }\r\n"; }
