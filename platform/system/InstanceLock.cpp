#include "platform/system/InstanceLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <QLockFile>
#include <memory>
#else
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace {
struct InstanceLocks {
    QString dir;
#ifdef Q_OS_WIN
    std::unique_ptr<QLockFile> own;
#else
    int own = -1; // the descriptor that holds this note's lock
    QByteArray ownPath;
#endif
    bool checked = false;
    bool others = false;
    ~InstanceLocks();
};

InstanceLocks &locks() {
    static InstanceLocks l;
    return l;
}

void releaseOwnLock(InstanceLocks &l) {
#ifdef Q_OS_WIN
    l.own.reset();
#else
    if (l.own < 0) return;
    // Removed before it is let go, so no other note finds it unheld and removes it too.
    ::unlink(l.ownPath.constData());
    ::close(l.own);
    l.own = -1;
#endif
}

InstanceLocks::~InstanceLocks() {
    releaseOwnLock(*this);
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

#ifdef Q_OS_WIN
bool otherNotesRun(const QString &dir, const QStringList &names) {
    bool others = false;
    for (const QString &name : names) {
        QLockFile other(dir + u'/' + name);
        other.setStaleLockTime(0);
        if (other.tryLock(0))
            other.unlock();
        else if (other.error() == QLockFile::LockFailedError)
            others = true;
    }
    return others;
}

void takeOwnLock(InstanceLocks &l) {
    l.own = std::make_unique<QLockFile>(
        l.dir + QStringLiteral("/note-%1.lock").arg(QCoreApplication::applicationPid()));
    l.own->setStaleLockTime(0);
    l.own->tryLock(0);
}
#else
// A lock file is held by the open file of a running note: the system lets go of it when that
// note ends in any way, a crash and SIGKILL included. A file nobody holds is removed.
bool otherNotesRun(const QString &dir, const QStringList &names) {
    bool others = false;
    for (const QString &name : names) {
        const QByteArray path = QFile::encodeName(dir + u'/' + name);
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_SH | LOCK_NB) == 0)
            ::unlink(path.constData());
        else if (errno == EWOULDBLOCK)
            others = true;
        ::close(fd);
    }
    return others;
}

// The file is locked under a name no other note looks at and then given its own name, so a
// note that lists the folder meanwhile never finds it unheld.
void takeOwnLock(InstanceLocks &l) {
    const QString name = QStringLiteral("/note-%1.lock").arg(QCoreApplication::applicationPid());
    const QByteArray path = QFile::encodeName(l.dir + name);
    const QByteArray taking = QFile::encodeName(l.dir + name + QStringLiteral(".new"));
    ::unlink(taking.constData());
    const int fd = ::open(taking.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 ||
        ::rename(taking.constData(), path.constData()) != 0) {
        ::unlink(taking.constData());
        ::close(fd);
        return;
    }
    l.own = fd;
    l.ownPath = path;
}
#endif
} // namespace

void setInstanceLockDirectory(const QString &dir) {
    InstanceLocks &l = locks();
    releaseOwnLock(l);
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
    // Listed without a name filter, which QDir makes a regular expression of, compiled at every
    // start for a handful of names.
    QStringList names;
    for (const QString &name : QDir(l.dir).entryList(QDir::Files, QDir::Unsorted))
        if (name.startsWith(QLatin1String("note-"), Qt::CaseInsensitive) &&
            name.endsWith(QLatin1String(".lock"), Qt::CaseInsensitive))
            names << name;
    l.others = otherNotesRun(l.dir, names);
    takeOwnLock(l);
    return l.others;
}
