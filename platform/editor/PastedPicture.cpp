/*
 * Looks for a picture in three places, in order: encoded PNG or JPEG bytes, an image the toolkit
 * has decoded, saved here as PNG, and a single local file. The first that yields one, or one too
 * large, ends the search.
 */
#include "platform/editor/PastedPicture.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QUrl>

PastedPicture pastedPicture(const QMimeData &source) {
    for (const char *type : {"image/png", "image/jpeg"}) {
        if (!source.hasFormat(QLatin1String(type))) continue;
        QByteArray bytes = source.data(QLatin1String(type));
        if (bytes.size() > kMaxPictureBytes) return {true, {}};
        // A type offered without bytes is passed over, so the next type or source still gets its
        // turn.
        if (!bytes.isEmpty()) return {true, std::move(bytes)};
    }
    if (source.hasImage()) {
        const QImage image = qvariant_cast<QImage>(source.imageData());
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!image.isNull() && image.save(&buffer, "PNG"))
            return {true, bytes.size() > kMaxPictureBytes ? QByteArray() : bytes};
    }
    const QList<QUrl> urls = source.urls();
    if (urls.size() == 1 && urls.first().isLocalFile()) {
        const QString path = urls.first().toLocalFile();
        if (QImageReader::imageFormat(path).isEmpty()) return {};
        // Asked before the file is opened, so an oversized one is not read into memory; exactly
        // 16,777,216 bytes still passes.
        if (QFileInfo(path).size() > kMaxPictureBytes) return {true, {}};
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) return {true, file.readAll()};
    }
    return {};
}

bool mayBringPicture(const QMimeData &source) {
    return source.hasImage() || source.hasFormat(QStringLiteral("image/png")) ||
           source.hasFormat(QStringLiteral("image/jpeg")) || source.hasUrls();
}
