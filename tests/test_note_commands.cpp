// Open, Save As and Save Text: what each dialog call saw, the bytes written, the current file
// after each step, and failures that must lose nothing.
#include "HostileSupport.h"
#include "QtPrinters.h"
#include "TestSupport.h"

#include "note/NoteFileCommands.h"
#include "note/NoteOperations.h"
#include "note/frmMain.h"
#include "platform/dialogs/MsgBox.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {
using Kind = CommonDialogDriver::Kind;

class Commands : public ::testing::Test {
  protected:
    NoteFixture note;
    frmMain &form() { return note.form(); }
    RichTextBox &body() { return *note.form().rtbBody; }
    QString &currentFile() { return note.form().CMD.FileName; }
    void typeText(const QString &text) {
        body().setSelStart(body().textLength());
        body().setSelText(text);
    }
    QStringList entries(const QString &dir) const {
        return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                   QDir::Name);
    }
};

// --- Dialog settings and the extension swap ---------------------------------------------

struct ProposalCase {
    const char *name;
    bool asNote;
    const char *current; // the current file before the command
    const char *proposed;
};

const ProposalCase kProposals[] = {
    {"SaveAsNoFile", true, "", ""},
    {"SaveAsFromText", true, "/n/a.txt", "/n/a.not"},
    {"SaveAsUpperCaseText", true, "/n/a.TXT", "/n/a.TXT"},
    {"SaveAsFromNote", true, "/n/a.not", "/n/a.not"},
    {"SaveAsOtherName", true, "/n/a.txt.bak", "/n/a.txt.bak"},
    {"SaveTextNoFile", false, "", ""},
    {"SaveTextFromNote", false, "/n/a.not", "/n/a.txt"},
    {"SaveTextUpperCaseNote", false, "/n/a.NOT", "/n/a.NOT"},
    {"SaveTextFromText", false, "/n/a.txt", "/n/a.txt"},
    {"SaveTextJustTheEnding", false, ".not", ".txt"},
};

void PrintTo(const ProposalCase &c, std::ostream *os) {
    *os << c.name;
}

class SaveProposal : public Commands, public ::testing::WithParamInterface<ProposalCase> {};

TEST_P(SaveProposal, DialogSettingsAndProposedNameAndCancelKeepsIt) {
    const ProposalCase &c = GetParam();
    typeText("some text");
    const QByteArray rtfBefore = body().TextRTF();
    currentFile() = QString::fromUtf8(c.current);
    note.dialogs.cancel();

    SaveNote(form(), c.asNote ? SaveKind::NoteFile : SaveKind::PlainText);

    ASSERT_EQ(note.dialogs.calls.size(), 1u);
    const DialogCall &call = note.dialogs.calls[0];
    EXPECT_EQ(call.kind, Kind::Save);
    EXPECT_EQ(call.dialogTitle, c.asNote ? "Save Stikora As" : "Save Text As");
    EXPECT_EQ(call.filterIndex, c.asNote ? 3 : 2);
    EXPECT_EQ(call.defaultExt, c.asNote ? "*.not" : "*.txt");
    EXPECT_EQ(call.fileName, QString::fromUtf8(c.proposed));
    // A cancel writes nothing, keeps the swapped name and leaves the note as it was.
    EXPECT_EQ(currentFile(), QString::fromUtf8(c.proposed));
    EXPECT_EQ(body().TextRTF(), rtfBefore);
    EXPECT_TRUE(note.messages.calls.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveProposal, ::testing::ValuesIn(kProposals),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Commands, NothingToSaveInEitherModeAfterTheSwap) {
    for (const bool asNote : {true, false}) {
        SCOPED_TRACE(asNote ? "Save As" : "Save Text");
        note.messages.calls.clear();
        note.dialogs.calls.clear();
        currentFile() = note.tempPath(asNote ? "a.txt" : "a.not");
        SaveNote(form(), asNote ? SaveKind::NoteFile : SaveKind::PlainText);
        ASSERT_EQ(note.messages.calls.size(), 1u);
        EXPECT_EQ(note.messages.calls[0].text, "Nothing to save!");
        EXPECT_EQ(note.messages.calls[0].style, vbOKOnly); // OK, no icon
        EXPECT_EQ(note.messages.calls[0].title, "Stikora32");
        EXPECT_TRUE(note.dialogs.calls.empty());
        EXPECT_EQ(currentFile(), note.tempPath(asNote ? "a.not" : "a.txt"));
        EXPECT_TRUE(entries(note.temp.path()).filter(QStringLiteral("a.")).isEmpty());
    }
}

TEST_F(Commands, AnEmptyConfirmedNameWritesNothing) {
    typeText("text");
    note.dialogs.confirmFile(QString());
    SaveNote(form(), SaveKind::NoteFile);
    EXPECT_EQ(note.dialogs.calls.size(), 1u);
    EXPECT_TRUE(note.messages.calls.empty());
    EXPECT_EQ(currentFile(), QString());
}

// --- Bytes written -----------------------------------------------------------------------

TEST_F(Commands, SaveAsWritesTheNoteFileAndReplacesAnExistingOne) {
    typeText("Shopping list");
    form().setCaption("Shopping");
    const QString path = note.tempPath("list.not");
    writeFileBytes(path, "old contents that are longer than nothing");
    note.dialogs.confirmFile(path);

    SaveNote(form(), SaveKind::NoteFile);

    EXPECT_TRUE(note.messages.calls.empty());
    EXPECT_EQ(readFileBytes(path), noteFileBytes(form()));
    EXPECT_EQ(currentFile(), path);
    EXPECT_EQ(entries(note.temp.path()).filter("list"), QStringList{"list.not"});
}

TEST_F(Commands, SaveTextWritesTheCodePageWhenTheTextFitsElseUtf8) {
    const struct {
        const char *name;
        QString text;
        QByteArray bytes;
    } cases[] = {
        {"Latin", QStringLiteral("caf\u00e9"), QByteArray("\x63\x61\x66\xe9\r\n")},
        {"Windows1252", QStringLiteral("Caf\u00e9 \u20ac5\r\nsecond line"),
         QByteArray("Caf\xe9 \x80"
                    "5\r\nsecond line\r\n")},
        {"Cyrillic", QStringLiteral("Купить молоко"), {}},
        {"GreekWithLatin", QStringLiteral("café αβγ"), {}},
        {"Cjk", QStringLiteral("買い物\r\n牛乳"), {}},
        {"Emoji", QStringLiteral("milk 🥛"), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        BlankNote(form());
        typeText(c.text);
        const QString path = note.tempPath(QString::fromLatin1(c.name) + ".txt");
        note.dialogs.confirmFile(path);

        SaveNote(form(), SaveKind::PlainText);

        const QByteArray written = readFileBytes(path);
        // A text the code page lacks a character of is UTF-8 throughout, with no mark.
        EXPECT_EQ(written, c.bytes.isEmpty() ? c.text.toUtf8() + "\r\n" : c.bytes);
        EXPECT_EQ(currentFile(), path);
    }
}

TEST_F(Commands, SaveTextLeavesOutHiddenTextAndPictures) {
    // Word processors' plain text has neither; the note's positions still count each as one
    // character, and Text keeps it, so a note of a lone picture is no empty note.
    const struct {
        const char *name;
        QByteArray rtf;
        QByteArray bytes;
    } cases[] = {
        {"Picture", "{\\rtf1 a{\\pict\\pngblip 89504e47}b\\par c}", "ab\r\nc\r\n"},
        {"HiddenText", "{\\rtf1 see{\\v secret} this}", "see this\r\n"},
        {"HiddenParagraphMark", "{\\rtf1 see{\\v secret\\par two} more}", "see more\r\n"},
        {"ObjectCharacterAsText", "{\\rtf1 x\\u65532?y}", "x\xef\xbf\xbcy\r\n"},
        {"LonePicture", "{\\rtf1 {\\pict\\pngblip 89504e47}}", "\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        body().setTextRTF(c.rtf);
        const QString path = note.tempPath(QString::fromLatin1(c.name) + ".txt");
        note.dialogs.confirmFile(path);

        SaveNote(form(), SaveKind::PlainText);

        EXPECT_TRUE(note.messages.calls.empty());
        EXPECT_EQ(readFileBytes(path), c.bytes);
    }
    // The clipboard's plain text leaves them out too; a selection's positions count them.
    body().setTextRTF("{\\rtf1 a{\\pict\\pngblip 89504e47}b{\\v c}d}");
    EXPECT_EQ(body().Text(), QString("a") + QChar::ObjectReplacementCharacter + "b" +
                                 QChar::ObjectReplacementCharacter + "d");
    body().setSelStart(1);
    body().setSelLength(3);
    EXPECT_EQ(body().SelText(), "b");
    body().setSelStart(4);
    body().setSelLength(1);
    EXPECT_EQ(body().SelText(), "d");
}

// --- The current file through Open, Save Text and Save As ---------------------------------

TEST_F(Commands, CurrentFileFollowsOpenSaveTextAndSaveAs) {
    // A note file to open: written by Save As in an earlier step of the same note.
    typeText("Remember the milk");
    form().setCaption("Milk");
    const QString notePath = note.tempPath("a.not");
    note.dialogs.confirmFile(notePath);
    SaveNote(form(), SaveKind::NoteFile);
    BlankNote(form());
    currentFile().clear();

    // Open: a title and the note filter of its own, not what the last save left.
    note.dialogs.calls.clear();
    note.dialogs.confirmFile(notePath);
    LoadNote(form());
    ASSERT_EQ(note.dialogs.calls.size(), 1u);
    EXPECT_EQ(note.dialogs.calls[0].kind, Kind::Open);
    EXPECT_EQ(note.dialogs.calls[0].dialogTitle, "Open Stikora");
    EXPECT_EQ(note.dialogs.calls[0].filterIndex, 3);
    EXPECT_EQ(form().Caption(), "Milk");
    EXPECT_EQ(currentFile(), notePath);

    // Save Text proposes a.txt, and the text file is the current file after it.
    note.dialogs.push([](CommonDialog &) { return true; }); // confirms the proposal
    SaveNote(form(), SaveKind::PlainText);
    EXPECT_EQ(note.dialogs.calls[1].fileName, note.tempPath("a.txt"));
    EXPECT_EQ(currentFile(), note.tempPath("a.txt"));
    EXPECT_EQ(readFileBytes(note.tempPath("a.txt")), "Remember the milk\r\n");

    // A later Save As proposes a.not again.
    note.dialogs.cancel();
    SaveNote(form(), SaveKind::NoteFile);
    EXPECT_EQ(note.dialogs.calls[2].fileName, notePath);

    // Opening a file of another extension reports it and keeps it as the current file.
    note.dialogs.confirmFile(note.tempPath("a.txt"));
    LoadNote(form());
    ASSERT_EQ(note.messages.calls.size(), 1u);
    EXPECT_EQ(note.messages.calls[0].text, "This file is not a valid Stikora!");
    EXPECT_EQ(currentFile(), note.tempPath("a.txt"));
    EXPECT_EQ(form().Caption(), "Milk");
}

TEST_F(Commands, OpenBeforeAnySaveShowsItsOwnTitleAndACancelChangesNothing) {
    typeText("keep me");
    form().setCaption("Mine");
    currentFile() = note.tempPath("x.not");
    const QByteArray rtf = body().TextRTF();
    note.dialogs.cancel();

    LoadNote(form());

    ASSERT_EQ(note.dialogs.calls.size(), 1u);
    EXPECT_EQ(note.dialogs.calls[0].dialogTitle, "Open Stikora");
    EXPECT_EQ(note.dialogs.calls[0].filterIndex, 3);
    EXPECT_EQ(note.dialogs.calls[0].defaultExt, "*.not");
    EXPECT_EQ(currentFile(), note.tempPath("x.not"));
    EXPECT_EQ(body().TextRTF(), rtf);
    EXPECT_EQ(form().Caption(), "Mine");
    EXPECT_TRUE(note.messages.calls.empty());
}

// --- Failures to write -------------------------------------------------------------------

// Lowers the process's file-size limit for one scope, as a nearly full device would
// refuse further bytes; the signal that would end the process is ignored meanwhile.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lower = saved_;
        lower.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lower);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

  private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

enum class Fault { ReadOnlyFile, MissingFolder, FileSizeLimit };

struct FailureCase {
    const char *name;
    Fault fault;
    bool asNote;
    const char *reason; // part of the reason shown
};

const FailureCase kFailures[] = {
    {"ReadOnlyFile", Fault::ReadOnlyFile, true, "read-only"},
    {"MissingFolder", Fault::MissingFolder, true, "No such file or directory"},
    {"FileSizeLimitSaveAs", Fault::FileSizeLimit, true, "too large"},
    {"FileSizeLimitSaveText", Fault::FileSizeLimit, false, "too large"},
};

void PrintTo(const FailureCase &c, std::ostream *os) {
    *os << c.name;
}

class SaveFailure : public Commands, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SaveFailure, ShowsFileAndReasonAndLosesNothing) {
    const FailureCase &c = GetParam();
    const QString folder = note.tempPath("folder");
    QDir().mkpath(folder);
    const QString existing = folder + "/note.not";
    const QByteArray oldBytes = "the note as it was saved before\r\n";
    writeFileBytes(existing, oldBytes);

    QString target = existing;
    if (c.fault == Fault::MissingFolder) target = note.tempPath("gone/note.not");
    if (c.fault == Fault::ReadOnlyFile) QFile::setPermissions(existing, QFile::ReadOwner);

    typeText(QString(6000, u'x')); // more than the size limit below
    form().setCaption("Unsaved");
    const QByteArray rtf = body().TextRTF();
    currentFile() = note.tempPath(c.asNote ? "before.txt" : "before.not");
    const QString proposed = note.tempPath(c.asNote ? "before.not" : "before.txt");
    note.dialogs.confirmFile(target);
    {
        std::optional<FileSizeLimit> limit;
        if (c.fault == Fault::FileSizeLimit) limit.emplace(4096);
        SaveNote(form(), c.asNote ? SaveKind::NoteFile : SaveKind::PlainText);
    }
    QFile::setPermissions(existing, QFile::ReadOwner | QFile::WriteOwner);

    ASSERT_EQ(note.messages.calls.size(), 1u);
    const MsgBoxCall &m = note.messages.calls[0];
    EXPECT_TRUE(m.text.contains(QDir::toNativeSeparators(target))) << m.text.toStdString();
    EXPECT_TRUE(m.text.contains(QString::fromUtf8(c.reason))) << m.text.toStdString();
    EXPECT_EQ(m.title, "Stikora32");
    EXPECT_EQ(readFileBytes(existing), oldBytes);
    EXPECT_EQ(entries(folder), QStringList{"note.not"}); // no temporary file left
    EXPECT_FALSE(QFileInfo::exists(note.tempPath("gone")));
    EXPECT_EQ(currentFile(), proposed);
    EXPECT_EQ(body().TextRTF(), rtf);
    EXPECT_EQ(form().Caption(), "Unsaved");
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveFailure, ::testing::ValuesIn(kFailures),
                         [](const auto &info) { return std::string(info.param.name); });

// A real small file system: filled up, then remounted read-only. It runs in a child process
// of this test binary with a mount namespace of its own (the mount dies with it), where the
// system allows one; elsewhere the test is skipped.
TEST_F(Commands, SaveOnSmallFileSystem) {
    const QByteArray mountPoint = qgetenv("STIKORA_SMALL_FS");
    if (mountPoint.isEmpty()) {
        const QString unshare = QStandardPaths::findExecutable("unshare");
        if (unshare.isEmpty()) GTEST_SKIP() << "no unshare";
        const QString dir = note.tempPath("small");
        QDir().mkpath(dir);
        QProcess child;
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(
            unshare,
            {"--mount", "--propagation", "private", "sh", "-c",
             "mount -t tmpfs -o size=64k stikora \"$1\" || exit 77; "
             "STIKORA_SMALL_FS=\"$1\" exec \"$2\" --gtest_filter=Commands.SaveOnSmallFileSystem",
             "sh", dir, QCoreApplication::applicationFilePath()});
        ASSERT_TRUE(child.waitForFinished(60000));
        const QString out = QString::fromLocal8Bit(child.readAll());
        if (child.exitCode() == 77 || out.contains("unshare: "))
            GTEST_SKIP() << "no private tmpfs here: " << out.toStdString();
        EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
        EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
        return;
    }

    // In the child: a 64 KiB tmpfs at mountPoint.
    const QString dir = QString::fromLocal8Bit(mountPoint);
    const QString existing = dir + "/note.not";
    const QByteArray oldBytes = "saved before the disk filled up\r\n";
    writeFileBytes(existing, oldBytes);
    {
        QFile filler(dir + "/filler");
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size()) {
        }
    }
    typeText(QString(3000, u'y'));
    const QByteArray rtf = body().TextRTF();

    note.dialogs.confirmFile(existing);
    SaveNote(form(), SaveKind::NoteFile);
    ASSERT_EQ(note.messages.calls.size(), 1u);
    EXPECT_TRUE(note.messages.calls[0].text.contains(existing));
    EXPECT_TRUE(note.messages.calls[0].text.contains("No space left on device"))
        << note.messages.calls[0].text.toStdString();
    EXPECT_EQ(readFileBytes(existing), oldBytes);
    EXPECT_EQ(entries(dir), (QStringList{"filler", "note.not"}));
    EXPECT_EQ(currentFile(), QString());

    // Read-only: room again, but nothing may be written, neither over a file nor beside it.
    QFile::remove(dir + "/filler");
    ASSERT_EQ(QProcess::execute("mount", {"-o", "remount,ro", dir}), 0);
    for (const QString &target : {existing, dir + "/new.txt"}) {
        SCOPED_TRACE(target.toStdString());
        note.messages.calls.clear();
        note.dialogs.confirmFile(target);
        SaveNote(form(), SaveKind::PlainText);
        ASSERT_EQ(note.messages.calls.size(), 1u);
        EXPECT_TRUE(note.messages.calls[0].text.contains(target));
        EXPECT_EQ(readFileBytes(existing), oldBytes);
        EXPECT_EQ(entries(dir), QStringList{"note.not"});
    }
    EXPECT_EQ(body().TextRTF(), rtf);
}

// A note file too large for the memory the process may have: the reader runs out of memory,
// which gives the damaged-file message and a blank note, not an abort.
TEST_F(Commands, OpenRunningOutOfMemoryGivesTheDamagedFileMessage) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "an address-space limit and AddressSanitizer's shadow memory do not mix";
#else
    const std::optional<QString> dir = inPrivateMounts("true");
    if (!dir) return;
    const QString file = *dir + "/big.not";
    writeFileBytes(file, ";Stikora Sticky Notepad 1.73\r\nBig\r\n0,0,3000,3000,65535,2\r\n"
                         "#FALSE#\r\n#FALSE#\r\n#FALSE#\r\n#FALSE#,\"\"\r\n12:00\r\n{\\rtf1 ");
    ASSERT_TRUE(QFile::resize(file, 200 << 20)); // a text of 200 MB (zeros, sparse)
    typeText("kept until the load");
    rlimit saved{};
    getrlimit(RLIMIT_AS, &saved);
    qint64 used = 0;
    for (const QByteArray &line : readFileBytes("/proc/self/status").split('\n'))
        if (line.startsWith("VmSize:"))
            used = line.mid(7).trimmed().split(' ').first().toLongLong() << 10;
    rlimit lower = saved;
    lower.rlim_cur = rlim_t(used + (100 << 20));
    ASSERT_EQ(setrlimit(RLIMIT_AS, &lower), 0);
    LoadNote(form(), file);
    setrlimit(RLIMIT_AS, &saved);
    ASSERT_EQ(note.messages.calls.size(), 1u);
    EXPECT_EQ(note.messages.calls[0].text, "This is not a Stikora or is corrupted!");
    EXPECT_EQ(form().Caption(), "Stikora");
#endif
}

} // namespace
