#pragma once
// Moves RTF between the codec's runs and a QTextDocument.
#include "platform/rtf/RtfContent.h"
#include <QByteArray>
#include <QByteArrayView>

class QTextCharFormat;
class QTextCursor;
class QTextDocument;

// Replaces the cursor's selection with the RTF's content (as one undo step).
void insertRtf(QTextCursor &cursor, QByteArrayView rtf);
void insertRtfContent(QTextCursor &cursor, const RtfContent &content);
// The characters [from, to) of the document (positions as QTextCursor counts them) as runs.
RtfContent contentFromDocument(const QTextDocument &doc, int from, int to);
QByteArray rtfFromDocument(const QTextDocument &doc, int from, int to);
// A format's font as the note names it (the family it is drawn in may be another, when that
// font is not installed); setFontName gives a format a font by its name.
QString fontNameOf(const QTextCharFormat &fmt);
void setFontName(QTextCharFormat &fmt, const QString &name);
