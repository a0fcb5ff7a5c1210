#include "platform/registry/UserLock.h"

#include "platform/registry/Registry.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

UserLock::UserLock(const QString &name, int timeoutMs) {
    // Beside the store file, so that a store moved elsewhere (tests) takes its locks along.
    const QString store = registryStorePath();
    const QString dir =
        store.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                              QStringLiteral("/Quorvix")
                        : QFileInfo(store).absolutePath();
    QDir().mkpath(dir);
    file_ = std::make_unique<QLockFile>(dir + u'/' + name + QStringLiteral(".lock"));
    // QLockFile's own waiting doubles its pause up to seconds; many notes closing together
    // would then queue for long. Short even pauses keep the queue moving.
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (file_->tryLock(0)) {
            locked_ = true;
            return;
        }
        if (file_->error() != QLockFile::LockFailedError || deadline.hasExpired()) return;
        QThread::msleep(3);
    }
}

UserLock::~UserLock() {
    if (locked_) file_->unlock();
}
