// RTF reader fuzz target: any bytes read without a crash, and what was read survives the
// writer: writeRtf(readRtf(x)) read again shows the same text in the same formats.
#include "FuzzRuns.h"
#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArrayView input(reinterpret_cast<const char *>(data), qsizetype(size));
    const RtfContent first = readRtf(input);
    const QByteArray written = writeRtf(first);
    const RtfContent second = readRtf(written);

    const std::vector<ShownRun> before = shownRuns(first);
    const std::vector<ShownRun> after = shownRuns(second);
    if (first.plainText() != second.plainText() || before != after) {
        const QString why = first.plainText() != second.plainText()
                                ? QStringLiteral("plain text differs")
                                : firstDifference(before, after);
        std::fprintf(stderr, "round trip through the writer changed the content: %s\n",
                     qPrintable(why));
        std::fprintf(stderr, "written: %.400s\n", written.constData());
        std::abort();
    }
    return 0;
}
