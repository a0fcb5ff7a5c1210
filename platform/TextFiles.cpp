#include "platform/TextFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>

namespace {
bool isOrdinaryVisibleFile(const QFileInfo &fi) {
    return fi.isFile() && !fi.isHidden();
}
} // namespace

bool fileExists(const QString &path) {
    if (path.isEmpty()) return false;
    const QFileInfo fi(path);
    const QString name = fi.fileName();
    if (name.contains(u'*') || name.contains(u'?')) {
        const QDir dir = fi.dir();
        // The name itself is the filter: `note*.txt` is matched against the files of its folder,
        // while wildcards in the folder part are taken literally.
        const QFileInfoList matches = dir.entryInfoList({name}, QDir::Files);
        for (const QFileInfo &m : matches)
            if (isOrdinaryVisibleFile(m)) return true;
        return false;
    }
    return isOrdinaryVisibleFile(fi);
}

std::optional<QByteArray> readWholeFile(const QString &path, QString *error) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) *error = f.errorString();
        return std::nullopt;
    }
    QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        if (error) *error = f.errorString();
        return std::nullopt;
    }
    return data;
}

bool writeWholeFile(const QString &path, const QByteArray &data, QString *error) {
    // The rename of QSaveFile would replace a file the user made read-only; refuse instead.
    // Read-only means no write permission bit at all, so that it holds for root as well.
    const QFileInfo target(path);
    const auto anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    if (target.exists() &&
        (!target.isFile() || !target.isWritable() || !(target.permissions() & anyWrite))) {
        if (error)
            *error = target.isFile() ? QStringLiteral("The file is read-only.")
                                     : QStringLiteral("It is not an ordinary file.");
        return false;
    }
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error) *error = f.errorString();
        return false;
    }
    // The bytes reach the disk only when the buffer is flushed, and QSaveFile 6.4 commits a
    // file whose final flush failed (a full disk, a file-size limit), replacing the old file
    // with a cut-off one. So the flush is done and checked here, before the commit.
    errno = 0;
    if (f.write(data) != data.size() || !f.flush()) {
        const int reason = errno;
        if (error) *error = reason != 0 ? qt_error_string(reason) : f.errorString();
        f.cancelWriting(); // the temporary file goes with `f`
        return false;
    }
    if (!f.commit()) {
        if (error) *error = f.errorString();
        return false;
    }
    return true;
}
