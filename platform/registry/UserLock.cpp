#include "platform/registry/UserLock.h"

#include "platform/AppInfo.h"
#include "platform/registry/Registry.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QThread>
#include <cstdio>

namespace {
// Each reason is told once per process: a start makes several registry calls.
std::unique_ptr<QLockFile> tell(const QString &lockPath, const QString &why) {
    static QSet<QString> told;
    const QString key = lockPath + u'\n' + why;
    if (told.contains(key)) return nullptr;
    told.insert(key);
    std::fprintf(stderr,
                 "Stikora: the lock \"%s\" cannot be taken (%s); the registry is not changed.\n",
                 qPrintable(QDir::toNativeSeparators(lockPath)), qPrintable(why));
    return nullptr;
}

// The lock file, locked; null when it cannot be taken.
std::unique_ptr<QLockFile> takeLock(const QString &name, int timeoutMs) {
    // Beside the store file, so that a store moved elsewhere (tests) takes its locks along.
    const QString store = registryStorePath();
    const QString dir =
        store.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                              u'/' + QLatin1String(kCompanyName)
                        : QFileInfo(store).absolutePath();
    const QString path = dir + u'/' + name + QStringLiteral(".lock");
    if (!QDir().mkpath(dir)) return tell(path, QStringLiteral("its folder cannot be made"));
    const QFileInfo existing(path);
    if (existing.exists() && !existing.isFile())
        return tell(path, QStringLiteral("something other than a file is in its place"));
    if (!QFileInfo(dir).isWritable())
        return tell(path, QStringLiteral("its folder cannot be written"));
    auto file = std::make_unique<QLockFile>(path);
    // QLockFile's own waiting doubles its pause up to seconds; many notes closing together
    // would then queue for long. Short even pauses keep the queue moving.
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (file->tryLock(0)) return file;
        if (file->error() != QLockFile::LockFailedError)
            return tell(path, file->error() == QLockFile::PermissionError
                                  ? QStringLiteral("no permission")
                                  : QStringLiteral("an unknown error"));
        if (deadline.hasExpired())
            return tell(path, QStringLiteral("another note held it for %1 ms").arg(timeoutMs));
        QThread::msleep(3);
    }
}
} // namespace

UserLock::UserLock(const QString &name, int timeoutMs) : file_(takeLock(name, timeoutMs)) {
    locked_ = file_ != nullptr;
}

UserLock::~UserLock() {
    if (locked_) file_->unlock();
}
