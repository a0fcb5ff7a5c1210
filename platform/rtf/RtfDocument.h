#pragma once
// Moves RTF between the codec's runs and a QTextDocument.
#include "platform/rtf/RtfContent.h"
#include <QByteArray>
#include <QByteArrayView>
#include <optional>

class QTextCharFormat;
class QTextCursor;
class QTextDocument;

// Replaces the cursor's selection with the RTF's content (as one undo step).
void insertRtf(QTextCursor &cursor, QByteArrayView rtf);
void insertRtfContent(QTextCursor &cursor, const RtfContent &content);
// The characters [from, to) of the document (positions as QTextCursor counts them) as runs.
RtfContent contentFromDocument(const QTextDocument &doc, int from, int to);
QByteArray rtfFromDocument(const QTextDocument &doc, int from, int to);
// `text`, the document's characters from position `from` on, as other programs and text
// files take it: the object characters that stand for hidden text or a picture left out.
QString withoutObjects(const QTextDocument &doc, int from, const QString &text);
// Inserts a picture from an image file's bytes at the cursor: PNG and JPEG as they are,
// another kind the toolkit reads as PNG. Shown no wider than maxWidth (the document's
// pixels; 0: its own size); its bytes are kept whole. False when the bytes are no image.
bool insertPicture(QTextCursor &cursor, const QByteArray &bytes, double maxWidth);
// The picture at a document position, its bytes and their kind (PNG or JPEG) when it is one
// the toolkit can give other programs.
struct PictureBytes {
    QByteArray bytes;
    QByteArray mimeType; // image/png, image/jpeg; empty for a kind other programs cannot take
};
std::optional<PictureBytes> pictureAt(const QTextDocument &doc, int position);
// A format's font as the note names it (the family it is drawn in may be another, when that
// font is not installed); setFontName gives a format a font by its name.
QString fontNameOf(const QTextCharFormat &fmt);
void setFontName(QTextCharFormat &fmt, const QString &name);
