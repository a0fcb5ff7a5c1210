#pragma once
// Reads RTF into runs. Iterative (no recursion per group), bounded in memory on hostile
// input, never fails: text that is not RTF at all comes back as plain text.
#include "platform/rtf/RtfContent.h"
#include <QByteArrayView>

// True when the bytes start like an RTF document ("{\rtf", leading whitespace allowed).
bool looksLikeRtf(QByteArrayView bytes);
// RTF (or plain text) to runs. The document's closing paragraph mark (one final \par)
// is not a paragraph break of the content.
RtfContent readRtf(QByteArrayView bytes);
