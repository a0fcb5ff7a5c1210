#pragma once
// The system clipboard in the two formats the note uses: the rich text format (carried as
// the MIME types text/rtf and application/rtf; on Windows the native "Rich Text Format")
// and plain text. Notes are separate processes and share only this clipboard.
#include <QByteArray>
#include <QString>
#include <QStringList>

class QMimeData;

namespace Clipboard {
// Empties the clipboard.
void clear();
// Puts RTF on the clipboard as the only format: no plain text form is offered with it.
void setRtf(const QByteArray &rtf);
bool hasRtf();
// The RTF on the clipboard, empty when there is none.
QByteArray rtf();
bool hasText();
QString text();
// The formats on the clipboard as MIME types.
QStringList formats();
} // namespace Clipboard

// The MIME types that carry RTF, the preferred first.
QStringList rtfMimeTypes();
// Adds the RTF under every RTF MIME type to `data`.
void setRtfMimeData(QMimeData &data, const QByteArray &rtf);
bool hasRtfMimeData(const QMimeData &data);
// The RTF of the first RTF MIME type present, empty when there is none.
QByteArray rtfFromMimeData(const QMimeData &data);
