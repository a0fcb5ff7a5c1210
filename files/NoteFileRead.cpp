// Reading a note file from disk within bounds: lines 1 to 8 from a bounded head, so that a
// huge file without line ends is never copied whole, then the RTF text up to its own bound.
#include "files/NoteFile.h"

#include "platform/io/SafeFile.h"

namespace {
NoteFileParse refused(const QString &why) {
    NoteFileParse out;
    out.failed = NoteFileItem::Header;
    out.why = why;
    return out;
}
} // namespace

NoteFileParse readNoteFile(const QString &path, const NoteFileLimits &limits) {
    RegularFileReader in;
    QString error;
    if (!in.open(path, &error)) return refused(error);
    // The size the file reports refuses a huge one without reading it; the bytes read are
    // the bound that holds.
    if (in.reportedSize() > limits.maxHead + limits.maxBody)
        return refused(QStringLiteral("larger than %1 bytes").arg(limits.maxHead + limits.maxBody));
    QByteArray head;
    if (!in.read(head, limits.maxHead, &error)) return refused(error);
    NoteFileParse parsed = parseNoteFile(head);
    const QString headTooLong =
        QStringLiteral("lines 1 to 8 are longer than %1 bytes").arg(limits.maxHead);
    if (!in.atEnd()) {
        // A head cut at its bound cannot tell a missing item from one too long.
        if (!parsed.complete()) return refused(headTooLong);
        // The items ended inside the head only when the text after them started there too:
        // an item or line end cut at the head's end would read differently from the whole.
        if (parsed.record.body.isEmpty()) return refused(headTooLong);
        if (!in.read(parsed.record.body, limits.maxBody - parsed.record.body.size() + 1, &error))
            return refused(error);
    }
    if (parsed.record.body.size() > limits.maxBody)
        return refused(QStringLiteral("its text is larger than %1 bytes").arg(limits.maxBody));
    return parsed;
}
