#include "recovery/RecoveryStore.h"

#include "platform/io/SafeFile.h"
#include "platform/system/StateFolder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <algorithm>
#include <new>

namespace {
QString g_folder;

// A claim that no note adopted within this time belongs to a note that died at its start.
constexpr qint64 kClaimAdoptSeconds = 60;
// A recovery copy is a note file and a few lines: bounded like one.
constexpr qint64 kMaxCopyBytes = 300 << 20;

QString newId() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString folderPath(const QString &name) {
    return recoveryFolder() + u'/' + name;
}

// A lock file older than this that no process holds open is stale, whatever it says of its
// owner (see noteRuns).
constexpr int kStaleLockMs = int(kClaimAdoptSeconds * 1000);

// The folder's own lock, held for the milliseconds of a claim or an adoption.
std::unique_ptr<QLockFile> lockFolder() {
    auto lock = std::make_unique<QLockFile>(folderPath(QStringLiteral("folder.lock")));
    lock->setStaleLockTime(kStaleLockMs);
    if (!lock->tryLock(5000)) return nullptr;
    return lock;
}

// True when the note that holds `lockPath` still runs. A running note keeps its lock file
// open and locked; what the file says of its owner may be untrue once that note is gone: a
// power cut can leave it empty, and after a restart its process number may be another
// note's. So a lock older than kStaleLockMs is judged only by whether a process still
// holds it.
bool noteRuns(const QString &lockPath) {
    if (!QFileInfo::exists(lockPath)) return false;
    QLockFile other(lockPath);
    other.setStaleLockTime(kStaleLockMs);
    if (other.tryLock(0)) {
        other.unlock(); // removes the lock file of the note that ended
        return false;
    }
    return other.error() == QLockFile::LockFailedError;
}

std::optional<RecoveryCopy> readCopy(const QString &path) {
    const std::optional<QByteArray> bytes = readRegularFile(path, kMaxCopyBytes);
    if (!bytes) return std::nullopt;
    return parseRecoveryCopy(*bytes);
}
} // namespace

QString recoveryFolder() {
    const QString folder =
        g_folder.isEmpty() ? userStateFolder() + QStringLiteral("/recovery") : g_folder;
    makePrivateFolder(folder);
    return folder;
}

QString folderProblem(const QString &folder) {
    const auto shown = [](const QString &path) { return QDir::toNativeSeparators(path); };
    // The nearest part of the path that is there, when the folder is not.
    QFileInfo there(folder);
    while (!there.exists() && there.absoluteFilePath() != there.absolutePath())
        there = QFileInfo(there.absolutePath());
    if (!there.isDir()) return QStringLiteral("%1 is not a folder").arg(shown(there.filePath()));
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        return QStringLiteral("%1 cannot be made").arg(shown(folder));
    // A byte written and flushed: a full disk still makes empty files.
    QFile probe(folder + QStringLiteral("/.probe-") + newId());
    const bool made = probe.open(QIODevice::WriteOnly | QIODevice::NewOnly);
    const bool written = made && probe.write("x", 1) == 1 && probe.flush();
    const QString why = probe.errorString();
    if (made) probe.remove();
    if (!written) return QStringLiteral("%1 cannot be written to: %2").arg(shown(folder), why);
    return QString();
}

void setRecoveryFolder(const QString &folder) {
    g_folder = folder;
}

QList<ClaimedCopy> claimOrphanCopies() {
    QList<ClaimedCopy> claims;
    const QString folder = recoveryFolder();
    if (!QFileInfo(folder).isDir()) return claims;
    QDir dir(folder);
    const QStringList copies = {QStringLiteral("*.rec"), QStringLiteral("*.claimed")};
    // A copy's write cut short (the note killed or the power cut during it) leaves its
    // temporary file, ".<id>.rec.XXXXXX": note text that nothing would ever read or remove.
    const QStringList cutWrites = {QStringLiteral(".*.rec.*")};
    constexpr QDir::Filters hidden = QDir::Files | QDir::Hidden;
    // Without copies there is nothing to claim, and the folder's lock is not taken: a copy
    // written meanwhile belongs to a note that runs. Looked for in one listing without name
    // filters, which QDir makes regular expressions of, compiled at every start.
    const auto copyOrCutWrite = [](const QString &name) {
        if (name.startsWith(u'.'))
            return name.indexOf(QLatin1String(".rec."), 1, Qt::CaseInsensitive) > 0;
        return name.endsWith(QLatin1String(".rec"), Qt::CaseInsensitive) ||
               name.endsWith(QLatin1String(".claimed"), Qt::CaseInsensitive);
    };
    const QStringList names = dir.entryList(hidden, QDir::Unsorted);
    if (std::none_of(names.cbegin(), names.cend(), copyOrCutWrite)) return claims;
    const auto lock = lockFolder();
    if (!lock) return claims;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QFileInfoList entries = dir.entryInfoList(copies, QDir::Files, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (entry.suffix() == QLatin1String("rec")) {
            if (noteRuns(folderPath(entry.completeBaseName() + QStringLiteral(".lock")))) continue;
        } else if (entry.lastModified().toUTC().secsTo(now) < kClaimAdoptSeconds) {
            continue; // a note is starting with it
        }
        const std::optional<RecoveryCopy> copy = readCopy(entry.filePath());
        if (!copy) continue; // not ours to judge: it stays
        const QString claimed = folderPath(newId() + QStringLiteral(".claimed"));
        if (!QFile::rename(entry.filePath(), claimed)) continue;
        QFile touched(claimed); // its age counts from the claim
        if (touched.open(QIODevice::Append))
            touched.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime);
        claims.push_back({claimed, *copy});
    }
    for (const QFileInfo &entry : dir.entryInfoList(cutWrites, hidden)) {
        if (entry.lastModified().toUTC().secsTo(now) < kClaimAdoptSeconds) continue;
        const QString id = entry.fileName().section(u'.', 1, 1);
        if (!noteRuns(folderPath(id + QStringLiteral(".lock")))) QFile::remove(entry.filePath());
    }
    return claims;
}

RecoveryStore::RecoveryStore() {
    worker_.setMaxThreadCount(1);
    worker_.setExpiryTimeout(-1);
}

RecoveryStore::~RecoveryStore() {
    worker_.waitForDone();
}

QString RecoveryStore::copyPath() const {
    return id_.isEmpty() ? QString() : folderPath(id_ + QStringLiteral(".rec"));
}

void RecoveryStore::setProblemHandler(std::function<void(const QString &)> handler) {
    problemHandler_ = std::move(handler);
}

void RecoveryStore::report(const QString &problem) {
    if (problem.isEmpty() ? !failing_.exchange(false) : failing_.exchange(true)) return;
    if (problemHandler_) problemHandler_(problem);
}

bool RecoveryStore::ensureStarted() {
    if (lock_) return true;
    const QString id = newId();
    auto lock = std::make_unique<QLockFile>(folderPath(id + QStringLiteral(".lock")));
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        QString problem = folderProblem(recoveryFolder());
        if (problem.isEmpty())
            problem = QStringLiteral("%1 cannot be locked")
                          .arg(QDir::toNativeSeparators(folderPath(id + QStringLiteral(".lock"))));
        report(problem);
        return false;
    }
    id_ = id;
    lock_ = std::move(lock);
    return true;
}

void RecoveryStore::writeFile(const QByteArray &bytes) {
    const QString path = copyPath();
    QString error;
    // Private before it is under its name: a chmod after the rename would leave a moment in
    // which the copy is readable by others.
    if (!writePrivateFileAtomically(path, bytes, &error)) { // the last copy stays
        QString problem = folderProblem(recoveryFolder());
        if (problem.isEmpty())
            problem = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path),
                                                   error.section(u'\n', 0, 0));
        report(problem);
        return;
    }
    report(QString());
}

void RecoveryStore::writeLater(std::function<QByteArray()> bytes) {
    if (!ensureStarted()) return;
    worker_.start([this, bytes = std::move(bytes)] {
        try {
            writeFile(bytes());
        } catch (const std::bad_alloc &) {
            // No memory for this copy now: the last one stays, the next change tries again.
        }
    });
}

bool RecoveryStore::writeNow(const QByteArray &bytes) {
    flush();
    if (!ensureStarted()) return false;
    writeFile(bytes);
    return QFileInfo::exists(copyPath());
}

void RecoveryStore::remove() {
    if (id_.isEmpty()) return;
    worker_.start([path = copyPath()] { QFile::remove(path); });
    flush();
}

bool RecoveryStore::adopt(const QString &claimedPath) {
    if (!ensureStarted()) return false;
    flush();
    const auto lock = lockFolder();
    if (!lock || !QFileInfo::exists(claimedPath)) return false;
    QFile::remove(copyPath());
    return QFile::rename(claimedPath, copyPath());
}

void RecoveryStore::flush() {
    worker_.waitForDone();
}
