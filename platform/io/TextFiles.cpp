/*
 * Answers whether a path counts as an existing file, and passes whole-file reads and writes on to
 * the bounded and atomic functions of SafeFile.h.
 */
#include "platform/io/TextFiles.h"

#include "platform/io/SafeFile.h"

#include <QDir>
#include <QFileInfo>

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
        // Only the last part of the path is a pattern: "notes/a?.txt" lists the folder "notes" for
        // names such as "a1.txt".
        const QFileInfoList matches = dir.entryInfoList({name}, QDir::Files);
        for (const QFileInfo &m : matches)
            if (isOrdinaryVisibleFile(m)) return true;
        return false;
    }
    return isOrdinaryVisibleFile(fi);
}

std::optional<QByteArray> readWholeFile(const QString &path, QString *error, qint64 maxBytes) {
    return readRegularFile(path, maxBytes, error);
}

bool writeWholeFile(const QString &path, const QByteArray &data, QString *error) {
    return writeFileAtomically(path, data, error);
}
