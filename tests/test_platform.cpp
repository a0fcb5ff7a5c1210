// The platform layer's plain services: code page, command line, files, instance locks,
// dialog filters and units.
#include "TestSupport.h"

#include "platform/text/AnsiCodec.h"
#include "platform/CommonDialog.h"
#include "platform/ProcessServices.h"
#include "platform/TextFiles.h"
#include "platform/Twips.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QWidget>
#include <gtest/gtest.h>

namespace {
TEST(AnsiCodec, Windows1252BothWays) {
    const std::pair<char16_t, unsigned char> cases[] = {
        {u'A', 0x41}, {u'\0', 0x00}, {u'é', 0xE9}, {u'ÿ', 0xFF},
        {u'€', 0x80}, {u'‘', 0x91},  {u'Ÿ', 0x9F}, {u'\u00A0', 0xA0},
    };
    for (const auto &[ch, byte] : cases) {
        EXPECT_EQ(ansiEncode(QString(QChar(ch))), QByteArray(1, char(byte))) << int(ch);
        EXPECT_EQ(ansiDecode(QByteArray(1, char(byte))), QString(QChar(ch))) << int(byte);
    }
    EXPECT_EQ(ansiEncode(u"a→b"), QByteArray("a?b"));
    QByteArray all(256, Qt::Uninitialized);
    for (int i = 0; i < 256; ++i)
        all[i] = char(i);
    EXPECT_EQ(ansiEncode(ansiDecode(all)), all);
}

TEST(CommandLine, WholeRestWithoutSurroundingSpacesQuotesKept) {
    const std::pair<QStringList, QString> cases[] = {
        {{"stikora"}, ""},
        {{"stikora", "a.not"}, "a.not"},
        {{"stikora", "  my", "note.not  "}, "my note.not"},
        {{"stikora", "\"a b.not\""}, "\"a b.not\""},
        {{"stikora", "\ttab.not"}, "\ttab.not"},
    };
    for (const auto &[args, rest] : cases)
        EXPECT_EQ(commandLineRest(args), rest) << rest.toStdString();
}

class FilesTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QString path(const QString &name) { return dir.path() + u'/' + name; }
};

TEST_F(FilesTest, ExistingMeansOrdinaryAndNotHidden) {
    writeFileBytes(path("note.not"), "x");
    writeFileBytes(path(".hidden.not"), "x");
    QDir(dir.path()).mkdir("folder.not");
    EXPECT_TRUE(fileExists(path("note.not")));
    EXPECT_FALSE(fileExists(path(".hidden.not")));
    EXPECT_FALSE(fileExists(path("folder.not")));
    EXPECT_FALSE(fileExists(path("missing.not")));
    EXPECT_FALSE(fileExists(QString()));
    EXPECT_TRUE(fileExists(path("no?e.*")));
    EXPECT_FALSE(fileExists(path("zz*.not")));
}

TEST_F(FilesTest, AtomicWriteReplacesOrLeavesTheOldFile) {
    QString error;
    ASSERT_TRUE(writeWholeFile(path("a.not"), "new", &error)) << error.toStdString();
    EXPECT_EQ(readFileBytes(path("a.not")), QByteArray("new"));

    QFile::setPermissions(path("a.not"), QFile::ReadOwner);
    EXPECT_FALSE(writeWholeFile(path("a.not"), "other", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readFileBytes(path("a.not")), QByteArray("new"));

    EXPECT_FALSE(writeWholeFile(path("missing/b.not"), "x", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.not"});
}

TEST_F(FilesTest, AnotherNoteIsRunningOnlyWhileItsLockIsHeld) {
    setInstanceLockDirectory(path("locks"));
    EXPECT_FALSE(previousInstanceRunning()) << "first note of the user";

    // A crashed note left its lock file behind: it names a process that no longer runs.
    QProcess gone;
    gone.start("true");
    gone.waitForFinished();
    const qint64 deadPid = gone.processId() ? gone.processId() : 999999;
    writeFileBytes(path("locks/note-99.lock"), QByteArray::number(deadPid) + "\nstikora\n" +
                                                   QSysInfo::machineHostName().toUtf8() + "\n");
    setInstanceLockDirectory(path("locks"));
    EXPECT_FALSE(previousInstanceRunning());

    QLockFile alive(path("locks/note-7.lock"));
    ASSERT_TRUE(alive.tryLock(0));
    setInstanceLockDirectory(path("locks"));
    EXPECT_TRUE(previousInstanceRunning());
    setInstanceLockDirectory(QString());
}

TEST(CommonDialogFilter, EntriesBecomeQtNameFilters) {
    EXPECT_EQ(qtNameFilters("All Files (*.*)|*.*|Text Files (*.txt)|*.txt|Stikora (*.not)|*.not"),
              (QStringList{"All Files (*)", "Text Files (*.txt)", "Stikora (*.not)"}));
    EXPECT_EQ(qtNameFilters(""), QStringList());
}

TEST(Twips, FifteenPerPixelAt96Dpi) {
    EXPECT_EQ(twipsPerPixelX(), 15);
    EXPECT_EQ(twipsPerPixelY(), 15);
    QWidget w;
    setOuterGeometryTwips(w, {2505, 1740, 4095, 2940});
    EXPECT_EQ(w.frameGeometry(), QRect(167, 116, 273, 196));
    const TwipsRect r = outerGeometryTwips(w);
    EXPECT_EQ(r.left, 2505.0f);
    EXPECT_EQ(r.height, 2940.0f);
}
} // namespace
