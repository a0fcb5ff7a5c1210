// Safe reading and writing of whole files (platform/io): what is not a regular file is
// refused at once, reads stop at their bound, and a replaced file keeps its owner, group and
// mode, however long its name and whatever its folder allows.
#include "HostileSupport.h"

#include "platform/io/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <future>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {
QByteArray bytesOf(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void put(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

struct stat statOf(const QString &path) {
    struct stat sb {};
    ::stat(QFile::encodeName(path).constData(), &sb);
    return sb;
}

class SafeFileTest : public ::testing::Test {
  protected:
    QString path(const QString &name) const { return temp.path() + u'/' + name; }
    QStringList entries() const {
        return QDir(temp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    QTemporaryDir temp;
};
} // namespace

TEST_F(SafeFileTest, WhatIsNotARegularFileIsRefusedAtOnce) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("fifo")).constData(), 0600), 0);
    QDir().mkpath(path("folder"));
    QFile::link("/dev/zero", path("zero"));
    struct Case {
        const char *name;
        ReadFailure failure;
    };
    for (const Case c :
         {Case{"fifo", ReadFailure::NotRegular}, Case{"folder", ReadFailure::NotRegular},
          Case{"zero", ReadFailure::NotRegular}, Case{"missing", ReadFailure::Missing}}) {
        SCOPED_TRACE(c.name);
        auto result = std::make_shared<std::pair<bool, ReadFailure>>();
        const QString p = path(c.name);
        ASSERT_TRUE(endsWithin(10000, [p, result] {
            QString error;
            result->first = readRegularFile(p, 1 << 20, &error, &result->second).has_value();
        }));
        EXPECT_FALSE(result->first);
        EXPECT_EQ(result->second, c.failure);
    }
}

TEST_F(SafeFileTest, TheBoundCountsTheBytesActuallyRead) {
    put(path("ten"), "0123456789");
    ReadFailure why = ReadFailure::None;
    EXPECT_EQ(readRegularFile(path("ten"), 10, nullptr, &why), QByteArray("0123456789"));
    EXPECT_FALSE(readRegularFile(path("ten"), 9, nullptr, &why));
    EXPECT_EQ(why, ReadFailure::TooLarge);
    // A regular file that reports no size and holds more.
    ASSERT_EQ(statOf("/proc/self/status").st_size, 0);
    EXPECT_FALSE(readRegularFile("/proc/self/status", 16, nullptr, &why));
    EXPECT_EQ(why, ReadFailure::TooLarge);
    EXPECT_TRUE(readRegularFile("/proc/self/status", 1 << 20));
    // A huge sparse file is refused without being read.
    {
        QFile sparse(path("sparse"));
        ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
        ASSERT_TRUE(sparse.resize(qint64(3) << 30));
    }
    QString error;
    EXPECT_FALSE(readRegularFile(path("sparse"), 256 << 20, &error, &why));
    EXPECT_EQ(why, ReadFailure::TooLarge);
    EXPECT_TRUE(error.contains("larger than")) << error.toStdString();
}

TEST_F(SafeFileTest, ReplacingKeepsOwnerGroupAndModeAndNamesNearTheLimitSave) {
    // Names up to the 255-byte limit: the temporary name must fit as well.
    for (int length : {8, 239, 240, 250, 255}) {
        SCOPED_TRACE(length);
        const QString name = QString(length - 4, u'n') + ".not";
        put(path(name), "old");
        ::chmod(QFile::encodeName(path(name)).constData(), 0640);
        QString error;
        ASSERT_TRUE(writeFileAtomically(path(name), "new", &error)) << error.toStdString();
        EXPECT_EQ(bytesOf(path(name)), "new");
        EXPECT_EQ(statOf(path(name)).st_mode & 07777, 0640u);
        EXPECT_EQ(entries(), QStringList{name}); // no temporary file left
        QFile::remove(path(name));
    }
    // A new file gets what the umask leaves of 0666.
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(writeFileAtomically(path("fresh.not"), "x", nullptr));
    ::umask(mask);
    EXPECT_EQ(statOf(path("fresh.not")).st_mode & 07777, 0644u);
    // A private file is its owner's alone, new (whatever the umask) or put in place of one
    // that others could read.
    const mode_t none = ::umask(0);
    ASSERT_TRUE(writePrivateFileAtomically(path("private.rec"), "new", nullptr));
    ::umask(none);
    EXPECT_EQ(statOf(path("private.rec")).st_mode & 07777, 0600u);
    ::chmod(QFile::encodeName(path("fresh.not")).constData(), 0666);
    ASSERT_TRUE(writePrivateFileAtomically(path("fresh.not"), "y", nullptr));
    EXPECT_EQ(statOf(path("fresh.not")).st_mode & 07777, 0600u);
    EXPECT_EQ(bytesOf(path("fresh.not")), "y");

    if (geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    put(path("theirs.not"), "theirs");
    ASSERT_EQ(::chown(QFile::encodeName(path("theirs.not")).constData(), 65534, 65534), 0);
    ::chmod(QFile::encodeName(path("theirs.not")).constData(), 0600);
    ASSERT_TRUE(writeFileAtomically(path("theirs.not"), "saved by root", nullptr));
    const struct stat after = statOf(path("theirs.not"));
    EXPECT_EQ(after.st_uid, 65534u);
    EXPECT_EQ(after.st_gid, 65534u);
    EXPECT_EQ(after.st_mode & 07777, 0600u);
    EXPECT_EQ(bytesOf(path("theirs.not")), "saved by root");
}

// Bytes handed over in pieces of any size while they are made are written whole and in
// order across the writer's own pieces; a write that fails (a file-size limit) stops the
// producer's sink, leaves the old file as it was and nothing beside it.
TEST_F(SafeFileTest, ContentMadeInPiecesIsWrittenWholeOrNotAtAll) {
    QByteArray expected;
    auto produce = [&expected](const FileSink &sink) {
        expected.clear();
        int refused = 0;
        // More than the writer lets wait for the disk, so that a failed write is seen by
        // the producer before the end.
        for (int i = 0; i < 64; ++i) {
            const QByteArray piece(131071 + i * 31, char('a' + i % 26));
            expected += piece;
            refused += !sink(piece);
        }
        // Once refused, every later piece is refused too.
        return refused;
    };
    QString error;
    ASSERT_TRUE(writeFileAtomically(path("note.not"), produce, &error)) << error.toStdString();
    EXPECT_EQ(bytesOf(path("note.not")), expected);

    ignoreFileSizeSignal();
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit lower = saved;
    lower.rlim_cur = 1 << 20;
    setrlimit(RLIMIT_FSIZE, &lower);
    int refused = 0;
    const bool written = writeFileAtomically(
        path("note.not"), [&](const FileSink &sink) { refused = produce(sink); }, &error);
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_FALSE(written);
    EXPECT_TRUE(error.contains("too large")) << error.toStdString();
    EXPECT_GT(refused, 0);
    EXPECT_EQ(QFileInfo(path("note.not")).size(), expected.size());
    EXPECT_EQ(entries(), QStringList{"note.not"});
}

// A folder where nothing new can be made, holding a file that may be written: the file is
// rewritten in place, and a rewrite that fails halfway is undone from the kept copy.
TEST(SafeFileInPlace, WritableFileInReadOnlyFolder) {
    const std::optional<QString> root = inPrivateMounts(
        "mount -t tmpfs -o size=1m hostile \"$1\" && mkdir \"$1/folder\" \"$1/kept\" && "
        "printf 'the old note' > \"$1/folder/note.not\" && "
        "mount --bind \"$1/folder\" \"$1/folder\" && "
        "mount -o remount,bind,ro \"$1/folder\" && "
        "mount --bind \"$1/folder/note.not\" \"$1/folder/note.not\" && "
        "mount -o remount,bind,rw \"$1/folder/note.not\"");
    if (!root) return;
    const QString file = *root + "/folder/note.not";
    setKeptCopyFolder(*root + "/kept");
    const ino_t inode = statOf(file).st_ino;
    QString error;
    ASSERT_TRUE(writeFileAtomically(file, "the new note, longer than the old one", &error))
        << error.toStdString();
    EXPECT_EQ(bytesOf(file), "the new note, longer than the old one");
    EXPECT_EQ(statOf(file).st_ino, inode);
    ASSERT_TRUE(writeFileAtomically(file, "short", &error)) << error.toStdString();
    EXPECT_EQ(bytesOf(file), "short");
    EXPECT_TRUE(QDir(*root + "/kept").isEmpty());

    // A file-size limit stops the rewrite halfway: the old content comes back.
    ignoreFileSizeSignal();
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit lower = saved;
    lower.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &lower);
    const bool written = writeFileAtomically(file, QByteArray(10000, 'z'), &error);
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_FALSE(written);
    EXPECT_TRUE(error.contains("too large")) << error.toStdString();
    EXPECT_EQ(bytesOf(file), "short");
    EXPECT_TRUE(QDir(*root + "/kept").isEmpty());
    // Nothing is made beside the file.
    EXPECT_EQ(
        QDir(*root + "/folder").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList{"note.not"});
    setKeptCopyFolder(QString());
}
