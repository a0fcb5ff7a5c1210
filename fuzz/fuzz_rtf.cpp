// RTF reader fuzz target: any bytes read without a crash, and what was read survives the
// writer: writeRtf(readRtf(x)) read again shows the same text in the same formats, the same
// paragraph formats and the same pictures.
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
    const bool sameParagraphs = shownParagraphs(first) == shownParagraphs(second);
    const bool samePictures = first.pictures == second.pictures;
    if (first.plainText() != second.plainText() || before != after || !sameParagraphs ||
        !samePictures) {
        const QString why = first.plainText() != second.plainText()
                                ? QStringLiteral("plain text differs")
                            : !sameParagraphs ? QStringLiteral("a paragraph's format differs")
                            : !samePictures   ? QStringLiteral("a picture differs")
                                              : firstDifference(before, after);
        std::fprintf(stderr, "round trip through the writer changed the content: %s\n",
                     qPrintable(why));
        std::fprintf(stderr, "written: %.400s\n", written.constData());
        std::abort();
    }
    return 0;
}
