// Note file fuzz target: any bytes either parse into a record or name the first bad item and
// why. A parsed record is written and parses back complete and the same, except for the two
// texts the file cannot carry in every form (a wave path holding a line break, which the
// writer makes a space; an alarm time that is not a plain item); writing the record read
// back then gives the same bytes.
#include "files/NoteFile.h"

#include <cstdio>
#include <cstdlib>

namespace {
[[noreturn]] void fail(const char *what, const QByteArray &written) {
    std::fprintf(stderr, "note file round trip broken: %s\nwritten:\n%.600s\n", what,
                 written.constData());
    std::abort();
}

// The first field in which `a` and `b` differ, or null.
const char *firstDifference(const NoteFileRecord &a, const NoteFileRecord &b) {
    if (a.caption != b.caption) return "Caption";
    if (a.left != b.left || a.top != b.top || a.width != b.width || a.height != b.height)
        return "geometry";
    if (a.backColor != b.backColor) return "BackColor";
    if (a.noteSize != b.noteSize) return "NoteSize";
    if (a.sizeMinimised != b.sizeMinimised || a.sizeMaximised != b.sizeMaximised ||
        a.onTop != b.onTop || a.alarmOn != b.alarmOn)
        return "a flag";
    if (a.alarmWave != b.alarmWave) return "AlarmWave";
    if (a.alarmTime != b.alarmTime) return "AlarmTime";
    if (a.body != b.body) return "the body";
    return nullptr;
}

bool waveCarried(const NoteFileRecord &r) {
    return !r.alarmWave || (!r.alarmWave->contains(u'\r') && !r.alarmWave->contains(u'\n'));
}

// The alarm time is written unquoted: an item that holds no delimiter, does not start with a
// double quote (a quoted item in the file may hold one) and does not start with a space
// (which the reader skips), unless it is all spaces.
bool timeCarried(const NoteFileRecord &r) {
    const QString &t = r.alarmTime;
    if (t.contains(u',') || t.contains(u'\r') || t.contains(u'\n') || t.startsWith(u'"'))
        return false;
    return !t.startsWith(u' ') || t.count(u' ') == t.size();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const NoteFileParse first =
        parseNoteFile(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!first.complete()) {
        if (first.why.isEmpty()) fail("failed without a reason", {});
        if (first.has(*first.failed)) fail("claims the item that failed", {});
        return 0;
    }
    const QByteArray written = serializeNoteFile(first.record);
    const NoteFileParse again = parseNoteFile(written);
    if (!again.complete()) fail(noteFileItemName(*again.failed), written);

    NoteFileRecord expected = first.record;
    if (!expected.alarmWave) expected.alarmWave = QString(); // written as ""
    NoteFileRecord got = again.record;
    if (!waveCarried(expected) || !timeCarried(expected)) {
        // What follows the wave or the time on its line may move into the later items.
        got.alarmWave = expected.alarmWave;
        got.alarmTime = expected.alarmTime;
        got.body = expected.body;
        if (const char *d = firstDifference(expected, got)) fail(d, written);
        return 0;
    }
    if (const char *d = firstDifference(expected, got)) fail(d, written);
    if (serializeNoteFile(again.record) != written) fail("written twice differently", written);
    return 0;
}
