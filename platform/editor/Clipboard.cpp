/*
 * Writes and reads RTF under several MIME names. Both directions go through the list of
 * rtfMimeTypes(), so a type added there is offered, detected and read alike. The reading functions
 * of Clipboard fetch the current data anew on each call and treat a null pointer as an empty
 * clipboard.
 */
#include "platform/editor/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

QStringList rtfMimeTypes() {
    QStringList types{QStringLiteral("text/rtf"), QStringLiteral("application/rtf")};
#ifdef Q_OS_WIN
    // Qt's Windows clipboard names a native format by this MIME form.
    types.prepend(QStringLiteral("application/x-qt-windows-mime;value=\"Rich Text Format\""));
#endif
    return types;
}

void setRtfMimeData(QMimeData &data, const QByteArray &rtf) {
    for (const QString &type : rtfMimeTypes())
        data.setData(type, rtf);
}

bool hasRtfMimeData(const QMimeData &data) {
    for (const QString &type : rtfMimeTypes())
        if (data.hasFormat(type)) return true;
    return false;
}

QByteArray rtfFromMimeData(const QMimeData &data) {
    // The first type present decides, even when its data is empty; later types are not tried.
    for (const QString &type : rtfMimeTypes())
        if (data.hasFormat(type)) return data.data(type);
    return {};
}

namespace Clipboard {
namespace {
// The clipboard owns this object and may replace it when its contents change, so callers use the
// pointer at once and don't keep it.
const QMimeData *current() {
    return QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
}
} // namespace

void clear() {
    QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
}

void setRtf(const QByteArray &rtf) {
    auto *data = new QMimeData;
    setRtfMimeData(*data, rtf);
    // The clipboard takes ownership of `data`, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

bool hasRtf() {
    const QMimeData *data = current();
    return data && hasRtfMimeData(*data);
}

QByteArray rtf() {
    const QMimeData *data = current();
    return data ? rtfFromMimeData(*data) : QByteArray();
}

bool hasText() {
    const QMimeData *data = current();
    return data && data->hasText();
}

QString text() {
    const QMimeData *data = current();
    return data ? data->text() : QString();
}

QStringList formats() {
    const QMimeData *data = current();
    return data ? data->formats() : QStringList();
}
} // namespace Clipboard
