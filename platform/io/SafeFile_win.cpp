// Windows: no FIFOs or devices among ordinary paths; QFile and QSaveFile with the same checks.
#include "platform/io/SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

RegularFileReader::~RegularFileReader() {
    if (fd_ >= 0) ::_close(fd_);
}

// A failed open leaves the reader on its earlier file, with its size and end state, because the
// members change only once the new file has passed both checks.
bool RegularFileReader::open(const QString &path, QString *error, ReadFailure *failure) {
    const QFileInfo fi(path);
    auto fail = [&](ReadFailure kind, const QString &text) {
        if (failure) *failure = kind;
        if (error) *error = text;
        return false;
    };
    if (!fi.exists()) return fail(ReadFailure::Missing, QStringLiteral("No such file."));
    if (!fi.isFile())
        return fail(ReadFailure::NotRegular, QStringLiteral("It is not an ordinary file."));
    const int fd = ::_wopen(reinterpret_cast<const wchar_t *>(path.utf16()), _O_RDONLY | _O_BINARY);
    if (fd < 0) return fail(ReadFailure::Failed, qt_error_string(errno));
    // The second check looks at the opened descriptor, since the path may have come to name
    // something else after the QFileInfo test.
    struct _stat64 sb;
    if (::_fstat64(fd, &sb) != 0 || !(sb.st_mode & _S_IFREG)) {
        ::_close(fd);
        return fail(ReadFailure::NotRegular, QStringLiteral("It is not an ordinary file."));
    }
    if (fd_ >= 0) ::_close(fd_);
    fd_ = fd;
    reportedSize_ = sb.st_size;
    atEnd_ = false;
    if (failure) *failure = ReadFailure::None;
    return true;
}

// The end is noticed only when a read returns 0 bytes. With a 10-byte file and maxBytes 10, the
// first pass takes all 10 and stops with atEnd_ still false; the next call finds the end and
// appends nothing.
bool RegularFileReader::read(QByteArray &out, qint64 maxBytes, QString *error) {
    qint64 left = maxBytes;
    while (left > 0 && !atEnd_) {
        const qsizetype at = out.size();
        // Pieces of at most 1 MiB keep the size within int and limit how far the buffer grows
        // ahead of the bytes really read.
        const int want = int(qMin<qint64>(left, 1 << 20));
        out.resize(at + want);
        const int n = ::_read(fd_, out.data() + at, unsigned(want));
        if (n < 0) {
            // Drops only the failed piece; what earlier passes appended stays in the buffer.
            out.resize(at);
            if (error) *error = qt_error_string(errno);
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
    QByteArray data;
    // Asking for one byte over the bound exposes a file that holds more than it reports: with a
    // bound of 100, a file of exactly 100 bytes passes, while a longer one yields 101 and is
    // refused.
    if (in.reportedSize() > maxBytes || !in.read(data, maxBytes + 1, error) ||
        data.size() > maxBytes) {
        if (failure)
            *failure = data.size() > maxBytes || in.reportedSize() > maxBytes
                           ? ReadFailure::TooLarge
                           : ReadFailure::Failed;
        return std::nullopt;
    }
    return data;
}

bool writeFileAtomically(const QString &path, QByteArrayView data, QString *error) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error) *error = f.errorString();
        return false;
    }
    // Flushing brings out errors on buffered bytes while the old file is still in place; commit()
    // is what replaces it.
    if (f.write(data.data(), data.size()) != data.size() || !f.flush()) {
        if (error) *error = f.errorString();
        f.cancelWriting();
        return false;
    }
    if (!f.commit()) {
        if (error) *error = f.errorString();
        return false;
    }
    return true;
}

bool writeFileAtomically(const QString &path, const std::function<void(const FileSink &)> &produce,
                         QString *error) {
    // The target is not touched until produce has returned. Each piece is copied, so its buffer
    // may be reused after the sink returns.
    QByteArray data;
    produce([&data](QByteArrayView piece) {
        data.append(piece);
        return true;
    });
    return writeFileAtomically(path, data, error);
}

// The user's profile folders are the user's own by their access lists.
bool writePrivateFileAtomically(const QString &path, QByteArrayView data, QString *error) {
    return writeFileAtomically(path, data, error);
}

void ignoreFileSizeSignal() {}
void setKeptCopyFolder(const QString &) {}
