/*
 * Tests a path against the file system at the moment of the call, treating a wildcard name as a
 * search of its folder.
 */
#include "platform/io/ExistingFile.h"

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
    // Just the last path component is a pattern; wildcards in a folder's name are taken literally.
    if (name.contains(u'*') || name.contains(u'?')) {
        const QDir dir = fi.dir();
        const QFileInfoList matches = dir.entryInfoList({name}, QDir::Files);
        for (const QFileInfo &m : matches)
            if (isOrdinaryVisibleFile(m)) return true;
        return false;
    }
    return isOrdinaryVisibleFile(fi);
}
