/*
 * Names the per-user state folder without creating it, and separately creates a folder that only
 * its owner can enter.
 */
#include "platform/system/StateFolder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

QString userStateFolder() {
#ifdef Q_OS_WIN
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Stikora");
#else
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    // XDG base directories must be absolute: a relative XDG_STATE_HOME is ignored.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/Stikora");
#endif
}

bool makePrivateFolder(const QString &path) {
    // mkpath also succeeds for a folder that already exists, so its permissions are narrowed as
    // well; parent folders created on the way keep their default ones.
    if (!QDir().mkpath(path)) return false;
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
