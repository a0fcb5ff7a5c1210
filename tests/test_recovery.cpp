// Recovery copies: written for what is not saved, removed on the user's own ends, reopened
// once at the next start; the session manager's request to save ends nothing.
#include "HostileSupport.h"
#include "TestSupport.h"

#include "files/NoteFile.h"
#include "menu/frmMenu.h"
#include "note/NoteFileCommands.h"
#include "note/NoteOperations.h"
#include "note/NoteRecovery.h"
#include "note/frmMain.h"
#include "platform/system/StartProgram.h"
#include "recovery/RecoveryStore.h"
#include "shell/RegistryAccess.h"
#include "shell/ReopenEntries.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {
QString recoveryPath() {
    return recoveryFolder();
}

QStringList copies(const QString &pattern = QStringLiteral("*.rec")) {
    return QDir(recoveryPath()).entryList({pattern}, QDir::Files);
}

std::optional<RecoveryCopy> onlyCopy() {
    const QStringList names = copies();
    if (names.size() != 1) return std::nullopt;
    return parseRecoveryCopy(readFileBytes(recoveryPath() + u'/' + names.first()));
}

// A copy left by a note that no longer runs: no note holds its lock.
void leaveOrphan(const QString &id, const QString &text, const QString &reopenFile,
                 const QString &currentFile) {
    NoteFileRecord r;
    r.caption = QStringLiteral("Left behind");
    r.left = 600, r.top = 700, r.width = 4000, r.height = 3000;
    r.backColor = 0xC0FFC0;
    r.noteSize = 2;
    r.alarmWave = QString();
    r.alarmTime = QStringLiteral("00:00");
    r.body = "{\\rtf1\\ansi " + text.toLatin1() + "\\par }\r\n";
    writeFileBytes(recoveryPath() + u'/' + id + QStringLiteral(".rec"),
                   serializeRecoveryCopy({currentFile, reopenFile, serializeNoteFile(r)}));
}

class RecoveryTest : public ::testing::Test {
  protected:
    void type(const QString &text) { QTest::keyClicks(note.form().rtbBody, text); }
    NoteFixture note;
};
} // namespace

TEST(RecoveryCopyFormat, RoundTripsAndRefusesWhatIsNoCopy) {
    // Folder names may hold a line break (a trailing one, pasted) and backslashes.
    for (const QString &reopen :
         {QStringLiteral("/home/u/ä list.not"), QStringLiteral("/home/u/notes\n/a\\n b\\.not"),
          QStringLiteral("/home/u/x\\")}) {
        const RecoveryCopy copy{QStringLiteral("list\n.txt"), reopen,
                                QByteArray(";header\r\nline\r\n")};
        EXPECT_EQ(parseRecoveryCopy(serializeRecoveryCopy(copy)), copy) << reopen.toStdString();
    }
    // A copy an older program left is read as it was written.
    EXPECT_EQ(parseRecoveryCopy("Stikora recovery 1\na\\n\n/b c.not\nnote"),
              (RecoveryCopy{QStringLiteral("a\\n"), QStringLiteral("/b c.not"), "note"}));
    for (const QByteArray &bad :
         {QByteArray(), QByteArray("Stikora recovery 3\na\nb\nnote"),
          QByteArray("Stikora recovery 1\na\nb"), QByteArray("Stikora recovery 1\na\nb\n")})
        EXPECT_FALSE(parseRecoveryCopy(bad)) << bad.constData();
}

TEST_F(RecoveryTest, UnsavedTextIsCopiedPrivatelyWithTheCurrentFile) {
    note.form().CMD.FileName = QStringLiteral("shopping.not");
    type(QStringLiteral("milk"));
    // Written by the worker within the delay after the change; owner only (user bits set,
    // group and others none).
    QTRY_VERIFY_WITH_TIMEOUT(onlyCopy().has_value(), 5000);
    const RecoveryCopy copy = *onlyCopy();
    EXPECT_EQ(copy.currentFile, QStringLiteral("shopping.not"));
    EXPECT_TRUE(parseNoteFile(copy.noteFile).record.body.contains("milk"));
    const QString path = note.form().recovery->store().copyPath();
    EXPECT_EQ(QFile::permissions(path) & 0x0777, QFile::ReadUser | QFile::WriteUser);
    EXPECT_EQ(QFile::permissions(recoveryPath()) & 0x0777,
              QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
}

TEST_F(RecoveryTest, UserEndsRemoveTheCopyOtherEndsKeepIt) {
    struct Case {
        const char *name;
        std::function<void(frmMain &, NoteFixture &)> end;
        bool kept;
    };
    const Case cases[] = {
        {"close box", [](frmMain &f, NoteFixture &) { f.closeForReason(CloseReason::CloseBox); },
         false},
        {"program close",
         [](frmMain &f, NoteFixture &) { f.closeForReason(CloseReason::ProgramClose); }, false},
        {"Blank", [](frmMain &f, NoteFixture &) { BlankNote(f); }, false},
        {"Save As",
         [](frmMain &f, NoteFixture &n) {
             n.dialogs.confirmFile(n.temp.path() + "/saved.not");
             SaveNote(f, SaveKind::NoteFile);
         },
         false},
        // Open puts the file's note in place of what was not saved, like Blank.
        {"Open",
         [](frmMain &f, NoteFixture &n) {
             const QString path = n.temp.path() + "/opened.not";
             writeFileBytes(path, noteFileBytes(f));
             LoadNote(f, path);
         },
         false},
        // Exit and Ctrl+Q keep the Hide Hotkeys choice; the note stays open with its text.
        {"Exit", [](frmMain &f, NoteFixture &) { menuForm(f).mnuExit_Click(); }, true},
        {"session end",
         [](frmMain &f, NoteFixture &) { f.closeForReason(CloseReason::SessionEnd); }, true},
        {"termination",
         [](frmMain &f, NoteFixture &) { f.closeForReason(CloseReason::EndRequest); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        note.form().show();
        type(QStringLiteral("x"));
        note.form().recovery->writeNow();
        ASSERT_EQ(copies().size(), 1);
        c.end(note.form(), note);
        note.form().recovery->store().flush();
        EXPECT_EQ(copies().size(), c.kept ? 1 : 0);
        if (c.kept) {
            EXPECT_TRUE(onlyCopy()->noteFile.contains("x"));
        }
        note.form().recovery->discard();
    }
}

TEST_F(RecoveryTest, StartReopensEachLeftCopyOnceAndTellsHowMany) {
    const QString own = note.temp.path() + "/own.not";
    leaveOrphan("a", "first text", own, "own.not");
    leaveOrphan("b", "second text", QString(), "elsewhere.txt");
    std::vector<QByteArray> handed;
    setStartProgramHook([&](const QString &, const QStringList &args, QString *) {
        EXPECT_TRUE(args.isEmpty());
        handed.push_back(qgetenv(kRecoverVariable));
        return true;
    });
    frmMain &form = note.form();
    form.commandLine = own; // no such file: the copy is the note's only content
    form.reopenFile = own;
    EXPECT_EQ(form.recovery->reopenLeftCopies(own), 2);
    EXPECT_TRUE(form.rtbBody->Text().contains("first text"));
    EXPECT_EQ(form.Caption(), QStringLiteral("Left behind"));
    EXPECT_EQ(form.CMD.FileName, QStringLiteral("own.not"));
    // The other copy went to a note of its own, as a claim that only it adopts.
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_TRUE(QFile::exists(QString::fromLocal8Bit(handed[0])));
    EXPECT_EQ(copies("*.claimed").size(), 1);
    EXPECT_TRUE(qgetenv(kRecoverVariable).isEmpty());
    // The adopted copy is this running note's: another start takes nothing.
    EXPECT_EQ(copies(), QStringList{QFileInfo(form.recovery->store().copyPath()).fileName()});
    EXPECT_TRUE(claimOrphanCopies().isEmpty());

    EXPECT_EQ(recoveredMessage(2), QStringLiteral("Recovered 2 notes that were not saved."));
    EXPECT_EQ(recoveredMessage(1), QStringLiteral("Recovered 1 note that was not saved."));
}

// A lock file that survived its note tells nothing true of it: cut empty by a power cut
// before its owner was written, or naming a process number that a later note (or, here,
// this test) now runs under. No process holds it, so its copy is the user's to get back;
// a young lock may still be a note being started and waits for the next start.
TEST(RecoveryLocks, CopyIsClaimedWhenItsLockNamesNoLivingHolder) {
    QTemporaryDir temp;
    setRecoveryFolder(temp.path() + "/recovery");
    const QByteArray self = QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
                            QCoreApplication::applicationName().toUtf8() + '\n' +
                            QSysInfo::machineHostName().toUtf8() + '\n';
    struct Case {
        const char *name;
        const char *lockName; // the copy's own lock or the folder's
        QByteArray lockBytes;
        int ageSeconds;
        bool claimed;
    };
    const Case cases[] = {
        {"cut empty", "left.lock", QByteArray(), 3600, true},
        {"process number taken again", "left.lock", self, 3600, true},
        {"cut empty, just made", "left.lock", QByteArray(), 0, false},
        {"folder's lock cut empty", "folder.lock", QByteArray(), 3600, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        leaveOrphan("left", "kept text", QString(), QString());
        const QString lock = recoveryPath() + u'/' + c.lockName;
        writeFileBytes(lock, c.lockBytes);
        QFile f(lock);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(QDateTime::currentDateTime().addSecs(-c.ageSeconds),
                      QFileDevice::FileModificationTime);
        f.close();
        const QList<ClaimedCopy> claims = claimOrphanCopies();
        EXPECT_EQ(claims.size(), c.claimed ? 1 : 0);
        for (const ClaimedCopy &claim : claims) {
            EXPECT_TRUE(parseNoteFile(claim.copy.noteFile).record.body.contains("kept text"));
            QFile::remove(claim.path);
        }
        QFile::remove(lock);
        QFile::remove(recoveryPath() + "/left.rec");
    }
    // A note that runs keeps its copy, however old its lock is.
    RecoveryStore running;
    running.writeNow("Stikora recovery 1\n\n\nnote");
    QFile f(running.copyPath().replace(".rec", ".lock"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
    f.close();
    EXPECT_TRUE(claimOrphanCopies().isEmpty());
    EXPECT_TRUE(QFile::exists(running.copyPath()));
    setRecoveryFolder(QString());
}

// A write of a copy that a kill or a power cut cut short leaves its temporary file; the next
// start removes it once no note holds its lock, and leaves a running note's alone.
TEST_F(RecoveryTest, CutWriteOfAnEndedNoteIsRemoved) {
    RecoveryStore running;
    running.writeNow("Stikora recovery 1\n\n\nnote");
    const QString runningId = QFileInfo(running.copyPath()).completeBaseName();
    const auto cutWrite = [](const QString &id, int ageSeconds) {
        const QString path = recoveryPath() + "/." + id + ".rec.Ab12Cd";
        writeFileBytes(path, "Stikora recovery 1\n\n\nhalf a no");
        QFile f(path);
        f.open(QIODevice::ReadWrite);
        f.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds),
                      QFileDevice::FileModificationTime);
        return path;
    };
    const QString ended = cutWrite(QStringLiteral("0b5e1a52-3c55-4d1e-9a49-9b0e2f4a1c7d"), 120);
    const QString endedJustNow =
        cutWrite(QStringLiteral("7c7d2b14-8a0e-4f7e-b3c1-5d2a9e6f0b13"), 0);
    const QString runningNote = cutWrite(runningId, 120);
    claimOrphanCopies();
    EXPECT_FALSE(QFile::exists(ended));
    EXPECT_TRUE(QFile::exists(endedJustNow)); // removed by a later start
    EXPECT_TRUE(QFile::exists(runningNote));
    EXPECT_TRUE(QFile::exists(running.copyPath()));
}

// A claim that its note never adopted (the note died on its way up, or could not be started)
// is claimed again by a start a minute later, and only then; the note that was too slow
// finds it gone and shows nothing, so the copy is shown once.
TEST_F(RecoveryTest, AbandonedClaimIsClaimedAgainAfterAMinuteOnly) {
    leaveOrphan("d", "abandoned text", QString(), QString());
    const QList<ClaimedCopy> first = claimOrphanCopies();
    ASSERT_EQ(first.size(), 1);
    EXPECT_TRUE(claimOrphanCopies().isEmpty()); // a note may be starting with it

    QFile claim(first[0].path);
    ASSERT_TRUE(claim.open(QIODevice::ReadWrite));
    claim.setFileTime(QDateTime::currentDateTime().addSecs(-61), QFileDevice::FileModificationTime);
    claim.close();
    const QList<ClaimedCopy> again = claimOrphanCopies();
    ASSERT_EQ(again.size(), 1);
    EXPECT_TRUE(parseNoteFile(again[0].copy.noteFile).record.body.contains("abandoned text"));
    EXPECT_FALSE(QFile::exists(first[0].path));
    EXPECT_TRUE(claimOrphanCopies().isEmpty()); // its age counts from the new claim

    RecoveryStore late;
    EXPECT_FALSE(late.adopt(first[0].path));
    EXPECT_TRUE(note.form().recovery->store().adopt(again[0].path));
    EXPECT_EQ(copies().size(), 1);
    EXPECT_TRUE(copies("*.claimed").isEmpty());
}

TEST_F(RecoveryTest, HandedCopyIsAdoptedByTheNoteStartedForIt) {
    leaveOrphan("c", "handed text", QString(), "handed.txt");
    const QList<ClaimedCopy> claims = claimOrphanCopies();
    ASSERT_EQ(claims.size(), 1);
    qputenv(kRecoverVariable, claims[0].path.toLocal8Bit());
    qputenv(kRecoveredCountVariable, "3");
    EXPECT_EQ(note.form().recovery->reopenLeftCopies(QString()), 3);
    EXPECT_TRUE(note.form().rtbBody->Text().contains("handed text"));
    EXPECT_TRUE(qgetenv(kRecoverVariable).isEmpty());
    EXPECT_TRUE(copies("*.claimed").isEmpty());
    EXPECT_EQ(copies().size(), 1);
}

// The session manager's request to save, as Qt delivers it, and the end that may follow it.
TEST_F(RecoveryTest, RequestToSaveEndsNothingAndTheSessionEndLeavesOneEntry) {
    const QString file = note.temp.path() + "/kept.not";
    writeFileBytes(file, ";Stikora Sticky Notepad 1.73\r\n");
    frmMain &form = note.form();
    form.reopenFile = file;
    form.show();
    type(QStringLiteral("late edit"));

    form.commitSessionData();
    // A cancelled logout: the note is open and unchanged, its copy and its entry are written.
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.rtbBody->Text().contains("late edit"));
    ASSERT_TRUE(onlyCopy());
    EXPECT_TRUE(onlyCopy()->noteFile.contains("late edit"));
    const QString first = QStringLiteral("Stikora.Note.1");
    const RegReadResult entry = GetRegValue(HKEY_CURRENT_USER, kRunOnceKey, first);
    ASSERT_TRUE(std::holds_alternative<QString>(entry));
    EXPECT_EQ(std::get<QString>(entry), reopenCommand(file) + QChar(0));

    // The session does end: the toolkit closes the window on its own (not spontaneous).
    form.close();
    EXPECT_EQ(copies().size(), 1);
    EXPECT_TRUE(equalsEmptyText(
        GetRegValue(HKEY_CURRENT_USER, kRunOnceKey, QStringLiteral("Stikora.Note.2"))));
}

TEST_F(RecoveryTest, UserCloseAfterCancelledLogoutTakesTheEntryBack) {
    const QString file = note.temp.path() + "/kept.not";
    writeFileBytes(file, ";Stikora Sticky Notepad 1.73\r\n");
    frmMain &form = note.form();
    form.reopenFile = file;
    form.show();
    const QString first = QStringLiteral("Stikora.Note.1");
    form.commitSessionData();
    ASSERT_FALSE(equalsEmptyText(GetRegValue(HKEY_CURRENT_USER, kRunOnceKey, first)));

    // The logout was cancelled; later the user ends the note with Exit.
    form.closeForReason(CloseReason::ProgramClose);
    EXPECT_TRUE(equalsEmptyText(GetRegValue(HKEY_CURRENT_USER, kRunOnceKey, first)));
}

TEST_F(RecoveryTest, TakingBackAnEntryLeavesOneThatNamesAnotherFile) {
    const QString name = QStringLiteral("Stikora.Note.1");
    CreateRegKey(HKEY_CURRENT_USER, kRunOnceKey);
    SetRegValue(HKEY_CURRENT_USER, kRunOnceKey, name,
                reopenCommand(QStringLiteral("/other/note.not")), REG_SZ);
    RemoveReopenEntry(name, note.temp.path() + "/kept.not");
    EXPECT_FALSE(equalsEmptyText(GetRegValue(HKEY_CURRENT_USER, kRunOnceKey, name)));
    RemoveReopenEntry(name, QStringLiteral("/other/note.not"));
    EXPECT_TRUE(equalsEmptyText(GetRegValue(HKEY_CURRENT_USER, kRunOnceKey, name)));
}

// A recovery folder that cannot hold copies is told once, in the note and on standard
// error, with why; the note goes on taking keys, and the notice goes once a copy is written
// again.
TEST_F(RecoveryTest, FileInTheFolderPlaceIsToldOnceAndTheNoteGoesOn) {
    const QString folder = note.temp.path() + "/blocked";
    writeFileBytes(folder, "a file where the folder should be");
    setRecoveryFolder(folder);
    note.form().show();
    testing::internal::CaptureStderr();
    type(QStringLiteral("milk"));
    QTRY_VERIFY_WITH_TIMEOUT(!note.form().notice().isEmpty(), 5000);
    type(QStringLiteral(" and eggs"));
    // The next copy, written at once rather than after the delay, fails the same way and
    // tells nothing more; whatever it told is delivered before the checks.
    note.form().recovery->writeNow();
    QCoreApplication::sendPostedEvents();
    const QString said = QString::fromStdString(testing::internal::GetCapturedStderr());
    const QString expected =
        QStringLiteral(
            "Unsaved text is not protected: no recovery copy can be written (%1 is not a folder).")
            .arg(QDir::toNativeSeparators(folder));
    EXPECT_EQ(note.form().notice(), expected);
    EXPECT_EQ(said, "Stikora: " + expected + "\n");
    EXPECT_EQ(note.form().rtbBody->Text(), QStringLiteral("milk and eggs"));
    // The notice lies under the editor, not over the text.
    const QRect line = note.form().findChild<QWidget *>(QStringLiteral("notice"))->geometry();
    EXPECT_EQ(line.bottom(), note.form().rect().bottom());
    EXPECT_LE(note.form().rtbBody->geometry().bottom(), line.top());

    QFile::remove(folder);
    type(QStringLiteral("!"));
    QTRY_VERIFY_WITH_TIMEOUT(note.form().notice().isEmpty(), 5000);
    EXPECT_EQ(copies().size(), 1);
    EXPECT_EQ(note.form().rtbBody->height(), note.form().height());
}

TEST_F(RecoveryTest, ReadOnlyOrFullFolderIsToldWithTheReason) {
    const std::optional<QString> dir =
        inPrivateMounts("mkdir \"$1/ro\" && mount --bind \"$1/ro\" \"$1/ro\" && "
                        "mount -o remount,bind,ro \"$1/ro\" && "
                        "mkdir \"$1/full\" && mount -t tmpfs -o size=64k full \"$1/full\" && "
                        "mkdir \"$1/full/recovery\" && (dd if=/dev/zero of=\"$1/full/filler\" "
                        "bs=4k 2>/dev/null; true)");
    if (!dir) return;
    struct Case {
        const char *folder, *reason;
    };
    const Case cases[] = {
        {"ro/recovery", " cannot be made)."},
        {"ro", " cannot be written to: Read-only file system)."},
        {"full/recovery", "No space left on device)."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.folder);
        setRecoveryFolder(*dir + u'/' + QString::fromLatin1(c.folder));
        frmMain fresh; // a store of its own, started in that folder
        fresh.show();
        QTest::keyClicks(fresh.rtbBody, QStringLiteral("milk"));
        QTRY_VERIFY_WITH_TIMEOUT(!fresh.notice().isEmpty(), 5000);
        EXPECT_TRUE(fresh.notice().endsWith(QString::fromLatin1(c.reason)))
            << fresh.notice().toStdString();
        EXPECT_EQ(fresh.rtbBody->Text(), QStringLiteral("milk"));
    }
}
