#include "platform/io/SafeFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
constexpr qint64 kChunk = 1 << 20;

QString errnoText(int e) {
    return qt_error_string(e);
}

void set(QString *error, const QString &text) {
    if (error) *error = text;
}

int openNoIntr(const char *name, int flags, mode_t mode = 0) {
    int fd;
    do
        fd = ::open(name, flags, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

QString notRegularText(mode_t mode) {
    return S_ISDIR(mode) ? QStringLiteral("It is a folder, not a file.")
                         : QStringLiteral("It is not an ordinary file.");
}

// Writes all of `data` at the file's current offset; false with errno set.
bool writeAll(int fd, QByteArrayView data) {
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n =
            ::write(fd, data.data() + done, size_t(qMin<qsizetype>(data.size() - done, kChunk)));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return errno = EIO, false;
        done += n;
    }
    return true;
}

bool syncAndClose(int fd) {
    const bool synced = ::fsync(fd) == 0;
    const int syncErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (!synced) errno = syncErrno;
    return synced && closed;
}

// Makes a rename or a new file in `dir` durable. Some file systems cannot sync a folder;
// the file itself is synced already, so that is not a failure.
void syncFolder(const QByteArray &dir) {
    const int fd = openNoIntr(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The process's umask, read without changing it: umask() can only be read by setting it,
// and while it is 0 a file that another thread makes gets every permission bit.
mode_t currentUmask() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
            if (!line.startsWith("Umask:")) continue;
            bool ok = false;
            const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
            if (ok) return mode_t(mask & 0777);
            break;
        }
    }
    const mode_t m = ::umask(0);
    ::umask(m);
    return m;
}

QString &keptFolderOverride() {
    static QString folder;
    return folder;
}

QString keptFolder() {
    if (!keptFolderOverride().isEmpty()) return keptFolderOverride();
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Stikora/kept");
}

// Copies the open file `from` (from its start) into a new file in the kept-copy folder and
// syncs it; the copy's path, or an empty one when it could not be made whole.
QByteArray keepCopy(int from, const QByteArray &baseName, QString *error) {
    const QString folder = keptFolder();
    if (!QDir().mkpath(folder)) {
        set(error,
            QStringLiteral("No copy of the old content could be kept in \"%1\".").arg(folder));
        return {};
    }
    QByteArray copy = QFile::encodeName(folder) + '/' + baseName.left(200) + '.' +
                      QByteArray::number(QDateTime::currentSecsSinceEpoch()) + ".XXXXXX";
    const int to = ::mkostemp(copy.data(), O_CLOEXEC);
    if (to < 0) {
        set(error,
            QStringLiteral("No copy of the old content could be kept: %1").arg(errnoText(errno)));
        return {};
    }
    QByteArray buffer(kChunk, Qt::Uninitialized);
    off_t offset = 0;
    bool ok = true;
    for (;;) {
        const ssize_t n = ::pread(from, buffer.data(), size_t(buffer.size()), offset);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || !writeAll(to, QByteArrayView(buffer.constData(), n))) {
            ok = false;
            break;
        }
        if (n == 0) break;
        offset += n;
    }
    const int why = errno;
    if (!syncAndClose(to) || !ok) {
        set(error, QStringLiteral("No copy of the old content could be kept: %1")
                       .arg(errnoText(ok ? errno : why)));
        ::unlink(copy.constData());
        return {};
    }
    syncFolder(QFile::encodeName(folder));
    return copy;
}

// Puts `data` into the open file `fd` from its start and cuts it to that length.
bool overwrite(int fd, QByteArrayView data) {
    if (::lseek(fd, 0, SEEK_SET) < 0 || !writeAll(fd, data)) return false;
    int r;
    do
        r = ::ftruncate(fd, off_t(data.size()));
    while (r < 0 && errno == EINTR);
    return r == 0 && ::fsync(fd) == 0;
}

// The old content comes back from the kept copy; false when it could not.
bool restoreFrom(const QByteArray &copy, int fd) {
    const std::optional<QByteArray> old = readRegularFile(QFile::decodeName(copy), INT64_MAX);
    return old && overwrite(fd, *old);
}

// Rewrites the existing file in place, which keeps its inode, owner, group and mode: used
// where no file can be made beside it. The old content is kept safe first.
bool rewriteInPlace(const QByteArray &target, QByteArrayView data, const QString &why,
                    QString *error) {
    const int fd = openNoIntr(target.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        set(error, why);
        return false;
    }
    struct stat sb;
    if (::fstat(fd, &sb) != 0 || !S_ISREG(sb.st_mode)) {
        ::close(fd);
        set(error, why);
        return false;
    }
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray copy = keepCopy(fd, target.mid(slash + 1), error);
    if (copy.isEmpty()) {
        ::close(fd);
        if (error) *error = why + u'\n' + *error;
        return false;
    }
    if (overwrite(fd, data)) {
        ::close(fd);
        ::unlink(copy.constData());
        return true;
    }
    const QString reason = errnoText(errno);
    if (restoreFrom(copy, fd)) {
        ::unlink(copy.constData());
        set(error, reason);
    } else {
        set(error, QStringLiteral("%1\nThe old content is kept in \"%2\".")
                       .arg(reason, QFile::decodeName(copy)));
    }
    ::close(fd);
    return false;
}
} // namespace

RegularFileReader::~RegularFileReader() {
    if (fd_ >= 0) ::close(fd_);
}

bool RegularFileReader::open(const QString &path, QString *error, ReadFailure *failure) {
    auto fail = [&](ReadFailure kind, const QString &text) {
        if (failure) *failure = kind;
        set(error, text);
        return false;
    };
    const QByteArray name = QFile::encodeName(path);
    // Looked at before opening, so that a device is never opened at all.
    struct stat sb;
    if (::stat(name.constData(), &sb) != 0)
        return fail(errno == ENOENT || errno == ENOTDIR ? ReadFailure::Missing
                                                        : ReadFailure::Failed,
                    errnoText(errno));
    if (!S_ISREG(sb.st_mode)) return fail(ReadFailure::NotRegular, notRegularText(sb.st_mode));
    // Without blocking, so that a FIFO put in its place meanwhile cannot hang the open.
    const int fd = openNoIntr(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return fail(errno == ENOENT ? ReadFailure::Missing : ReadFailure::Failed, errnoText(errno));
    if (::fstat(fd, &sb) != 0 || !S_ISREG(sb.st_mode)) {
        const mode_t mode = sb.st_mode;
        ::close(fd);
        return fail(ReadFailure::NotRegular, notRegularText(mode));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
    reportedSize_ = sb.st_size;
    atEnd_ = false;
    if (failure) *failure = ReadFailure::None;
    return true;
}

bool RegularFileReader::read(QByteArray &out, qint64 maxBytes, QString *error) {
    if (fd_ < 0) return set(error, QStringLiteral("The file is not open.")), false;
    qint64 left = maxBytes;
    while (left > 0 && !atEnd_) {
        const qsizetype at = out.size();
        const qint64 want = qMin(left, kChunk);
        out.resize(at + qsizetype(want));
        const ssize_t n = ::read(fd_, out.data() + at, size_t(want));
        if (n < 0) {
            out.resize(at);
            if (errno == EINTR) continue;
            set(error, errnoText(errno));
            return false;
        }
        out.resize(at + n);
        if (n == 0) atEnd_ = true;
        left -= n;
    }
    return true;
}

std::optional<QByteArray> readRegularFile(const QString &path, qint64 maxBytes, QString *error,
                                          ReadFailure *failure) {
    RegularFileReader in;
    if (!in.open(path, error, failure)) return std::nullopt;
    auto tooLarge = [&]() -> std::optional<QByteArray> {
        if (failure) *failure = ReadFailure::TooLarge;
        set(error, QStringLiteral("It is larger than %1 bytes.").arg(maxBytes));
        return std::nullopt;
    };
    // The reported size refuses a large file without reading it; the bytes read are the
    // bound that holds.
    if (in.reportedSize() > maxBytes) return tooLarge();
    QByteArray data;
    data.reserve(qsizetype(qMin(in.reportedSize(), maxBytes)) + 1);
    if (!in.read(data, maxBytes == INT64_MAX ? maxBytes : maxBytes + 1, error)) {
        if (failure) *failure = ReadFailure::Failed;
        return std::nullopt;
    }
    if (data.size() > maxBytes) return tooLarge();
    return data;
}

namespace {
// Writes what a producer makes into the file on a thread of its own, so that making the
// bytes, copying them into the file and the disk's writing them all go on at once. Whenever
// the thread has caught up with the producer it syncs what it has written, so that the sync
// at the end finds little left to wait for. A file shorter than one piece is written on the
// producer's thread when it is finished, with no thread at all; so is every piece where no
// thread can be started.
class PieceWriter {
  public:
    explicit PieceWriter(int fd) : fd_(fd) {}
    ~PieceWriter() { finish(); }
    PieceWriter(const PieceWriter &) = delete;
    PieceWriter &operator=(const PieceWriter &) = delete;

    // Takes a copy of `piece`; false once a write or a sync has failed.
    bool put(QByteArrayView piece) {
        while (!piece.isEmpty()) {
            if (failed()) return false;
            if (filling_.capacity() < kChunk) filling_.reserve(kChunk);
            const qsizetype n = std::min(piece.size(), kChunk - filling_.size());
            filling_.append(piece.first(n));
            piece = piece.sliced(n);
            if (filling_.size() == kChunk) hand(std::move(filling_));
        }
        return !failed();
    }
    // Writes what is left and waits for the thread; the errno of the first failure, or 0.
    int finish() {
        if (!thread_.joinable()) {
            if (!error_ && !filling_.isEmpty() && !writeAll(fd_, filling_))
                error_ = errno ? errno : EIO;
            filling_.clear();
            return error_;
        }
        if (!filling_.isEmpty()) hand(std::move(filling_));
        {
            const std::lock_guard lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        thread_.join();
        return error_;
    }

  private:
    // At most this many pieces wait for the thread, so a fast producer is held back by the
    // disk rather than keeping the whole file in memory.
    static constexpr std::size_t kWaiting = 4;

    bool failed() {
        const std::lock_guard lock(mutex_);
        return error_ != 0;
    }
    void hand(QByteArray piece) {
        filling_ = QByteArray();
        if (!thread_.joinable() && !alone_) {
            try {
                thread_ = std::thread([this] { run(); });
            } catch (const std::system_error &) {
                // No thread to be had (the process's limit, say): each piece is written here.
                alone_ = true;
            }
        }
        if (alone_) {
            if (!error_ && !writeAll(fd_, piece)) error_ = errno ? errno : EIO;
            piece.truncate(0);
            filling_ = std::move(piece);
            return;
        }
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return waiting_.size() < kWaiting || error_; });
        if (error_) return;
        waiting_.push_back(std::move(piece));
        // A piece already written is filled again: its pages are in memory.
        if (!spare_.empty()) {
            filling_ = std::move(spare_.back());
            spare_.pop_back();
        }
        lock.unlock();
        wake_.notify_all();
    }
    void run() {
        qint64 unsynced = 0;
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return !waiting_.empty() || done_; });
            if (waiting_.empty()) return;
            QByteArray piece = std::move(waiting_.front());
            waiting_.pop_front();
            lock.unlock();
            wake_.notify_all();
            int e = writeAll(fd_, piece) ? 0 : (errno ? errno : EIO);
            unsynced += piece.size();
            piece.truncate(0);
            lock.lock();
            spare_.push_back(std::move(piece));
            if (!e && waiting_.empty() && !done_ && unsynced >= kChunk) {
                lock.unlock();
                // A failure here is the file's failure: the sync at the end would not see it
                // again.
                if (::fdatasync(fd_) != 0) e = errno;
                unsynced = 0;
                lock.lock();
            }
            if (e && !error_) {
                error_ = e;
                waiting_.clear();
                wake_.notify_all();
            }
        }
    }

    const int fd_;
    QByteArray filling_; // the producer's piece
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<QByteArray> waiting_;
    std::vector<QByteArray> spare_;
    bool done_ = false;
    int error_ = 0;
    bool alone_ = false; // no thread could be started
    std::thread thread_;
};

// Puts what `produce` makes into the open file `fd`: in pieces, on a thread of its own, or
// each piece at once on this thread (bytes that are all there already). The errno of the
// first failure, or 0.
int writeContent(int fd, const std::function<void(const FileSink &)> &produce, bool inPieces) {
    if (inPieces) {
        PieceWriter writer(fd);
        produce([&writer](QByteArrayView piece) { return writer.put(piece); });
        return writer.finish();
    }
    int e = 0;
    produce([&](QByteArrayView piece) {
        if (!e && !writeAll(fd, piece)) e = errno ? errno : EIO;
        return !e;
    });
    return e;
}

// `privateMode` gives the new file mode 0600 instead of the old file's mode or the umask's.
bool replaceFile(const QString &path, const std::function<void(const FileSink &)> &produce,
                 QString *error, bool privateMode, bool inPieces) {
    // Where the file is rewritten in place, the whole content is needed first.
    auto whole = [&produce] {
        QByteArray data;
        produce([&data](QByteArrayView piece) {
            data.append(piece);
            return true;
        });
        return data;
    };
    QByteArray target = QFile::encodeName(path);
    struct stat old;
    const bool exists = ::stat(target.constData(), &old) == 0;
    if (!exists && errno != ENOENT) return set(error, errnoText(errno)), false;
    if (exists) {
        if (!S_ISREG(old.st_mode)) return set(error, notRegularText(old.st_mode)), false;
        // The rename would replace a file the user made read-only; refuse instead. Read-only
        // means no write permission bit at all, so that it holds for root as well.
        if (!(old.st_mode & 0222) || ::access(target.constData(), W_OK) != 0)
            return set(error, QStringLiteral("The file is read-only.")), false;
        // A link is followed: the file it names is replaced and the link stays.
        if (char *real = ::realpath(target.constData(), nullptr)) {
            target = real;
            std::free(real);
        }
    }
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray dir = slash < 0    ? QByteArray(".")
                           : slash == 0 ? QByteArray("/")
                                        : target.left(slash);
    const QByteArray base = target.mid(slash + 1);

    // A temporary name that fits the folder's name limit, however long the file's own is.
    long nameMax = ::pathconf(dir.constData(), _PC_NAME_MAX);
    if (nameMax <= 0) nameMax = 255;
    QByteArray tempName = '.' + base + ".XXXXXX";
    if (tempName.size() > nameMax) tempName = QByteArrayLiteral(".stikora-save.XXXXXX");
    QByteArray temp = dir + '/' + tempName;
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        // A folder where no file can be made (read-only) still lets a writable file be
        // rewritten in place.
        if (exists && (e == EACCES || e == EPERM || e == EROFS))
            return rewriteInPlace(target, whole(), errnoText(e), error);
        return set(error, errnoText(e)), false;
    }
    auto fail = [&](int e) {
        ::close(fd);
        ::unlink(temp.constData());
        set(error, errnoText(e));
        return false;
    };
    // The new file takes the old one's owner, group and mode; a new one gets the mode that
    // the umask leaves of 0666.
    const mode_t mode = privateMode ? mode_t(0600)
                        : exists    ? (old.st_mode & 07777)
                                    : (0666 & ~currentUmask());
    if (exists) {
        struct stat made;
        if (::fstat(fd, &made) != 0) return fail(errno);
        if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
            ::fchown(fd, old.st_uid, old.st_gid) != 0) {
            // Not allowed to give the new file the old one's owner or group: rewriting in
            // place keeps them.
            const int e = errno;
            ::close(fd);
            ::unlink(temp.constData());
            return rewriteInPlace(
                target, whole(),
                QStringLiteral("The file's owner and group cannot be kept: %1").arg(errnoText(e)),
                error);
        }
    }
    if (::fchmod(fd, mode) != 0) return fail(errno);
    if (const int e = writeContent(fd, produce, inPieces)) return fail(e);
    if (::fsync(fd) != 0) return fail(errno);
    if (::close(fd) != 0) {
        const int e = errno;
        ::unlink(temp.constData());
        return set(error, errnoText(e)), false;
    }
    if (::rename(temp.constData(), target.constData()) != 0) {
        const int e = errno;
        ::unlink(temp.constData());
        return set(error, errnoText(e)), false;
    }
    syncFolder(dir);
    return true;
}
} // namespace

bool writeFileAtomically(const QString &path, QByteArrayView data, QString *error) {
    return replaceFile(
        path, [data](const FileSink &sink) { sink(data); }, error, false, false);
}

bool writeFileAtomically(const QString &path, const std::function<void(const FileSink &)> &produce,
                         QString *error) {
    return replaceFile(path, produce, error, false, true);
}

bool writePrivateFileAtomically(const QString &path, QByteArrayView data, QString *error) {
    return replaceFile(
        path, [data](const FileSink &sink) { sink(data); }, error, true, false);
}

void setKeptCopyFolder(const QString &folder) {
    keptFolderOverride() = folder;
}

void ignoreFileSizeSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}
