// Placeholder until the real reader lands.
#include "platform/RtfReader.h"
bool looksLikeRtf(QByteArrayView bytes) { return bytes.trimmed().startsWith("{\\rtf"); }
RtfContent readRtf(QByteArrayView) { RtfContent c; c.formats.push_back({}); return c; }
