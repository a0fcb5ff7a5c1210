/*
 * Fills an RtfContent in one of two ways: bytes that open like RTF go to an RtfParser made for
 * this one call, and anything else is decoded here into a single run.
 */
#include "platform/rtf/RtfReader.h"

#include "platform/rtf/RtfParser.h"
#include "platform/text/AnsiCodec.h"

#include <utility>

bool looksLikeRtf(QByteArrayView bytes) {
    qsizetype i = 0;
    while (i < bytes.size() && (bytes[i] == ' ' || (bytes[i] >= '\t' && bytes[i] <= '\r')))
        ++i;
    return bytes.sliced(i).startsWith("{\\rtf");
}

RtfContent readRtf(QByteArrayView bytes) {
    if (looksLikeRtf(bytes)) return rtf_reader::RtfParser(bytes).read();
    // Plain text in the ANSI code page; any of CR LF, CR and LF ends a line.
    RtfContent content;
    // The run added below refers to this entry by its index 0.
    content.formats.emplace_back();
    // Each byte yields at most one UTF-16 unit, so this size is enough; CR LF yields one for two
    // bytes, and truncate() cuts the surplus.
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *const start = reinterpret_cast<char16_t *>(text.data());
    char16_t *out = start;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b == '\r') {
            *out++ = '\n';
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else {
            *out++ = cp1252ToUnicode(b);
        }
    }
    text.truncate(out - start);
    if (!text.isEmpty()) content.runs.push_back({std::move(text), 0});
    return content;
}
