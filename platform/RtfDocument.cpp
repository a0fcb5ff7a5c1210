// Placeholder until the real bridge lands.
#include "platform/RtfDocument.h"
#include "platform/RtfReader.h"
#include "platform/RtfWriter.h"
#include <QTextCursor>
#include <QTextDocument>
void insertRtf(QTextCursor &cursor, QByteArrayView rtf) { insertRtfContent(cursor, readRtf(rtf)); }
// insertText replaces any selection, turns each '\n' into a new paragraph and uses the cursor's
// current character format; content.formats is not consulted.
void insertRtfContent(QTextCursor &cursor, const RtfContent &content) { cursor.insertText(content.plainText()); }
// Index 0, the default of RtfRun::format, exists even without runs.
RtfContent contentFromDocument(const QTextDocument &, int, int) { RtfContent c; c.formats.push_back({}); return c; }
QByteArray rtfFromDocument(const QTextDocument &doc, int from, int to) { return writeRtf(contentFromDocument(doc, from, to)); }
