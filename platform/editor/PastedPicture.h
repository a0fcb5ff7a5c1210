#pragma once
// A picture that a paste or a drop brings into the note: an image on the clipboard (its own
// PNG or JPEG bytes, or the toolkit's image as PNG), or one image file dropped from a file
// manager. The note keeps a picture's bytes whole; one larger than kMaxPictureBytes is refused.
#include <QByteArray>
#include <QString>

class QMimeData;

inline constexpr qint64 kMaxPictureBytes = 16 * 1024 * 1024;
inline const QString kPictureTooLarge =
    QStringLiteral("The picture is larger than 16 MB. It was not inserted.");

// Empty bytes with `found` when the picture is too large to take.
struct PastedPicture {
    bool found = false;
    QByteArray bytes;
};

PastedPicture pastedPicture(const QMimeData &source);
// Whether the data may hold a picture (an image, or a file that may be one).
bool mayBringPicture(const QMimeData &source);
