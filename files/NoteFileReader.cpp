// Reading a note file: the header and line 2 as text, then a stream of items in the file's
// order (NoteItemReader). Each item is read and converted here, in the order of the file.
#include "files/NoteFile.h"

#include "files/NoteItemReader.h"
#include "platform/text/AnsiCodec.h"

#include <QStringDecoder>

namespace {
// The text of a caption, wave path or alarm time as stored in the file: UTF-8 behind the
// UTF-8 mark, else the code page (also for a mark followed by what is no UTF-8, which only
// a code-page text that happens to begin with those three characters can be).
QString decodeText(const QByteArray &bytes) {
    if (bytes.startsWith(kUtf8Mark)) {
        // A second mark is a character of the text (U+FEFF), not skipped again.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                      QStringDecoder::Flag::ConvertInitialBom);
        const QString text = utf8(QByteArrayView(bytes).sliced(kUtf8Mark.size()));
        if (!utf8.hasError()) return text;
    }
    return ansiDecode(bytes);
}

class Reader {
  public:
    Reader(const QByteArray &bytes, NoteFileParse &out) : in_(bytes), out_(out) {}

    // Each returns false once the item is missing or bad, and records which and why.
    bool raw(NoteFileItem item, QByteArray &value) {
        std::optional<QByteArray> v = item == NoteFileItem::Caption ? in_.lineRest() : in_.item();
        if (!v) return fail(item, "the file ends before it");
        value = std::move(*v);
        return true;
    }
    // `text` keeps the item's text as read.
    template <typename T, typename Convert>
    bool value(NoteFileItem item, Convert convert, const char *expected, T &field,
               QByteArray *text = nullptr) {
        QByteArray own;
        if (!text) text = &own;
        if (!raw(item, *text)) return false;
        const auto v = convert(*text);
        if (!v) return fail(item, expected);
        field = T(*v);
        return true;
    }
    bool number(NoteFileItem item, double &field) {
        return value(item, itemToInt32, "not a whole number in the 32-bit range", field);
    }
    bool flag(NoteFileItem item, bool &field, QByteArray *text = nullptr) {
        return value(item, itemToBool, "not a boolean", field, text);
    }
    QByteArray rest() { return in_.rest(); }

  private:
    bool fail(NoteFileItem item, const char *why) {
        out_.failed = item;
        out_.why = QString::fromLatin1(why);
        return false;
    }
    NoteItemReader in_;
    NoteFileParse &out_;
};
} // namespace

const char *noteFileItemName(NoteFileItem item) {
    static const char *const names[] = {
        "Header",   "Caption",       "Left",          "Top",   "Width",   "Height",    "BackColor",
        "NoteSize", "SizeMinimised", "SizeMaximised", "OnTop", "AlarmOn", "AlarmWave", "AlarmTime"};
    return names[int(item)];
}

NoteFileParse parseNoteFile(const QByteArray &bytes) {
    using I = NoteFileItem;
    NoteFileParse out;
    NoteFileRecord &r = out.record;
    Reader in(bytes, out);

    QByteArray text;
    if (!in.raw(I::Header, text)) return out; // neither its text nor its version is examined
    if (!in.raw(I::Caption, text)) return out;
    r.caption = decodeText(text);

    if (!in.number(I::Left, r.left) || !in.number(I::Top, r.top) || !in.number(I::Width, r.width) ||
        !in.number(I::Height, r.height))
        return out;
    if (!in.value(I::BackColor, itemToInt32, "not a whole number in the 32-bit range", r.backColor))
        return out;
    if (!in.value(I::NoteSize, itemToByte, "not a number from 0 to 255", r.noteSize)) return out;
    if (!in.flag(I::SizeMinimised, r.sizeMinimised) ||
        !in.flag(I::SizeMaximised, r.sizeMaximised) || !in.flag(I::OnTop, r.onTop))
        return out;

    QByteArray alarm;
    if (!in.flag(I::AlarmOn, r.alarmOn, &alarm)) return out;
    // The wave item follows only a boolean written in the file's own "#...#" form.
    if (alarm.startsWith('#') && alarm.endsWith('#')) {
        if (!in.raw(I::AlarmWave, text)) return out;
        r.alarmWave = decodeText(text);
    }
    if (!in.raw(I::AlarmTime, text)) return out;
    r.alarmTime = decodeText(text).left(5).leftJustified(5, u' ');

    r.body = in.rest();
    return out;
}
