/*
 * Tells whether another note runs by trying the lock files in one folder, then takes a lock file
 * named by this process's id. The answer is found once and kept, together with the lock, in a
 * single static record until the folder is set again.
 */
#include "platform/InstanceLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>
#include <memory>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace {
struct InstanceLocks {
    QString dir;
    std::unique_ptr<QLockFile> own;
    bool checked = false;
    bool others = false;
};

InstanceLocks &locks() {
    static InstanceLocks l;
    return l;
}

QString defaultLockDirectory() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty()) base = QDir::tempPath();
#ifdef Q_OS_WIN
    return base + QStringLiteral("/stikora-notes");
#else
    return base + QStringLiteral("/stikora-notes-%1").arg(getuid());
#endif
}
} // namespace

void setInstanceLockDirectory(const QString &dir) {
    InstanceLocks &l = locks();
    // Destroying the lock releases it, so the next check does not count this process as another.
    l.own.reset();
    l.dir = dir;
    l.checked = false;
}

bool previousInstanceRunning() {
    InstanceLocks &l = locks();
    if (l.checked) return l.others;
    l.checked = true;
    if (l.dir.isEmpty()) l.dir = defaultLockDirectory();
    QDir().mkpath(l.dir);

    // Each running note holds one lock file; one that can be taken belongs to a note that
    // ended (or crashed) and is cleared away.
    l.others = false;
    const QStringList names = QDir(l.dir).entryList({QStringLiteral("note-*.lock")}, QDir::Files);
    for (const QString &name : names) {
        QLockFile other(l.dir + u'/' + name);
        // Zero turns off ageing: a note open for days keeps its lock, and only a dead owner makes
        // it stale.
        other.setStaleLockTime(0);
        if (other.tryLock(0)) {
            other.unlock();
        } else if (other.error() == QLockFile::LockFailedError) {
            l.others = true;
        }
    }
    // Taken after the scan, which would otherwise meet it.
    l.own = std::make_unique<QLockFile>(
        l.dir + QStringLiteral("/note-%1.lock").arg(QCoreApplication::applicationPid()));
    l.own->setStaleLockTime(0);
    l.own->tryLock(0);
    return l.others;
}
