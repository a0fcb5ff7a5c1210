#pragma once
// Reading and writing whole files so that a hostile file system cannot hang, exhaust or
// silently damage the program.
//
// Reading opens without blocking and takes regular files only: a FIFO, a device, a socket
// or a directory is refused at once. A read stops at a bound counted in the bytes actually
// read, so a file that reports one size and holds more (or grows) is refused all the same.
//
// Writing replaces a file atomically: the bytes go to a temporary file beside it, every
// write and the final fsync are checked, the file's owner, group and mode are carried over,
// and only then is it renamed over the old one and the folder synced. A failure leaves the
// old file byte for byte and no temporary file behind. Where a new file cannot be made in
// the folder (a read-only folder) or the owner cannot be kept, an existing writable file is
// rewritten in place, after a copy of its old content has been written and synced
// elsewhere; the copy is restored if the rewrite fails and removed once it has succeeded.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <optional>

enum class ReadFailure {
    None,
    Missing,    // no such file
    NotRegular, // a directory, FIFO, device or socket
    TooLarge,   // more than the bound
    Failed,     // cannot be opened or read (the error says why)
};

// The whole regular file at `path`, at most `maxBytes` long. nullopt on failure; `error`
// then says why in words and `failure` in kind.
std::optional<QByteArray> readRegularFile(const QString &path, qint64 maxBytes,
                                          QString *error = nullptr, ReadFailure *failure = nullptr);

// A regular file opened for reading in parts: a bounded head first, the rest later.
class RegularFileReader {
  public:
    RegularFileReader() = default;
    ~RegularFileReader();
    RegularFileReader(const RegularFileReader &) = delete;
    RegularFileReader &operator=(const RegularFileReader &) = delete;

    bool open(const QString &path, QString *error = nullptr, ReadFailure *failure = nullptr);
    // The size the file reports; a hint, never trusted as a bound.
    qint64 reportedSize() const { return reportedSize_; }
    // Appends up to `maxBytes` more bytes to `out`; false on a read error. atEnd() tells
    // whether the end of the file was reached.
    bool read(QByteArray &out, qint64 maxBytes, QString *error = nullptr);
    bool atEnd() const { return atEnd_; }

  private:
    int fd_ = -1;
    qint64 reportedSize_ = 0;
    bool atEnd_ = false;
};

// Replaces (or creates) the file at `path` with `data` as described above. false with the
// reason in `error` when nothing was changed.
bool writeFileAtomically(const QString &path, QByteArrayView data, QString *error);
// The same with bytes that `produce` hands to the sink it is given while it makes them: the
// pieces go to the temporary file on a thread of its own while the rest is made, and what is
// written is synced whenever that thread has caught up, so the sync at the end waits only
// for the last pieces. The sink returns false once a write or a sync has failed.
using FileSink = std::function<bool(QByteArrayView)>;
bool writeFileAtomically(const QString &path, const std::function<void(const FileSink &)> &produce,
                         QString *error);

// The same for a file that only its owner may read (a copy of unsaved text): the new file
// is readable and writable by the owner alone from the moment it appears under its name,
// whatever the umask or the mode of the file it replaces. (A file rewritten in place, where
// its folder takes no new file, keeps its mode.)
bool writePrivateFileAtomically(const QString &path, QByteArrayView data, QString *error);

// A file-size limit (RLIMIT_FSIZE) makes a write fail with EFBIG instead of killing the
// process with SIGXFSZ. Called once at the start of each program.
void ignoreFileSizeSignal();

// Where the copies of old content are kept while a file is rewritten in place; tests point
// it elsewhere. An empty path restores the default (the user's data folder).
void setKeptCopyFolder(const QString &folder);
