// The real program and its run-once companion as separate processes, each with private XDG
// folders: notes ended by SIGTERM, a moved program, a damaged store, and the reopening of
// notes at logon on an X display.
#include "TestSupport.h"

#include "note/NoteFileCommands.h"
#include "note/frmMain.h"
#include "platform/registry/Registry.h"
#include "shell/RegisterFileType.h"
#include "shell/RegistryAccess.h"
#include "shell/ReopenEntries.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString kProgram = QStringLiteral(STIKORA_BINARY_DIR "/app/stikora");
const QString kCompanion = QStringLiteral(STIKORA_BINARY_DIR "/app/stikora-runonce");
const QString kCommandKey = QStringLiteral("Stikora.Note\\Shell\\Open\\Command");

// Generous: a loaded CI machine starts twenty notes slowly; a passing test never waits long.
template <typename F> bool waitFor(F done, int ms = 60000) {
    const QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(20);
    }
    return true;
}

// True while a process of this user has `path` on its command line: the desktop database
// tools that a first start runs in the background.
bool processWorksIn(const QString &path) {
    const QByteArray needle = QFile::encodeName(path);
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &pid : pids) {
        QFile cmdline(QStringLiteral("/proc/") + pid + QStringLiteral("/cmdline"));
        if (pid.toInt() > 0 && cmdline.open(QIODevice::ReadOnly) &&
            cmdline.readAll().contains(needle))
            return true;
    }
    return false;
}

// A user of our own: XDG folders under a temporary folder, the registry store among them
// (the test reads and writes the same store as the processes it starts).
class PrivateUser : public ::testing::Test {
  protected:
    PrivateUser() {
        for (const char *dir : {"config", "data", "run", "state"})
            QDir().mkpath(root(dir));
        QFile::setPermissions(root("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        setRegistryStorePath(root("config/Quorvix/registry.txt"));
        env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", root("config"));
        env.insert("XDG_DATA_HOME", root("data"));
        env.insert("XDG_RUNTIME_DIR", root("run"));
        // Recovery copies of the notes these tests end stay here: in the user's own state
        // folder a later note would reopen them as notes of its own.
        env.insert("XDG_STATE_HOME", root("state"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
    }
    ~PrivateUser() override {
        for (auto &p : processes)
            if (p->state() != QProcess::NotRunning) p->kill(), p->waitForFinished(5000);
        // The folders go only once nothing writes into them any more.
        waitFor([&] { return !processWorksIn(note.temp.path()); }, 30000);
    }
    QString root(const QString &name) const { return note.temp.path() + u'/' + name; }

    // The association names `program`, so that a start shows no message.
    void associate(const QString &program) {
        CreateRegKey(HKEY_CLASSES_ROOT, kCommandKey);
        SetRegValue(HKEY_CLASSES_ROOT, kCommandKey, QString(), '"' + program + "\" %1", REG_SZ);
    }
    QString noteFile(const QString &path, const QString &caption) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        note.form().setCaption(caption);
        writeFileBytes(path, noteFileBytes(note.form()));
        return path;
    }
    QProcess &start(const QString &program, const QStringList &args) {
        processes.push_back(std::make_unique<QProcess>());
        QProcess &p = *processes.back();
        p.setProcessEnvironment(env);
        p.start(program, args);
        return p;
    }
    // A started note has taken its instance lock, after its SIGTERM handler is in place.
    bool noteRunning(const QProcess &p) const {
        return QFileInfo::exists(
            root("run") +
            QStringLiteral("/stikora-notes-%1/note-%2.lock").arg(getuid()).arg(p.processId()));
    }
    QString entry(int n) {
        const RegReadResult r =
            GetRegValue(HKEY_CURRENT_USER, kRunOnceKey, QStringLiteral("Stikora.Note.%1").arg(n));
        const QString *s = std::get_if<QString>(&r);
        return s ? s->chopped(1) : QString();
    }

    NoteFixture note; // makes the note files; its own store is replaced above
    QProcessEnvironment env;
    std::vector<std::unique_ptr<QProcess>> processes;
};
} // namespace

TEST_F(PrivateUser, TwentyNotesEndedTogetherEachLeaveTheirOwnEntry) {
    associate(kProgram);
    std::vector<QString> files;
    for (int i = 1; i <= 20; ++i) {
        files.push_back(noteFile(root(QStringLiteral("notes/note %1.not").arg(i)),
                                 QStringLiteral("Note %1").arg(i)));
        start(kProgram, {files.back()});
    }
    for (auto &p : processes)
        ASSERT_TRUE(waitFor([&] { return noteRunning(*p); }));
    for (auto &p : processes)
        ::kill(pid_t(p->processId()), SIGTERM);
    for (auto &p : processes) {
        ASSERT_TRUE(p->waitForFinished(60000));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0);
    }
    QStringList commands;
    for (int n = 1; n <= 20; ++n)
        commands << entry(n);
    EXPECT_EQ(entry(21), QString());
    for (const QString &f : files)
        EXPECT_EQ(commands.count('"' + kProgram + "\" " + f), 1) << f.toStdString();
    EXPECT_TRUE(QFileInfo::exists(root("config/autostart/stikora-runonce.desktop")));
}

TEST_F(PrivateUser, NoteWhoseFileWasDeletedLeavesNoEntry) {
    associate(kProgram);
    const QString file = noteFile(root("doomed.not"), "Doomed");
    QProcess &p = start(kProgram, {file});
    ASSERT_TRUE(waitFor([&] { return noteRunning(p); }));
    QFile::remove(file);
    ::kill(pid_t(p.processId()), SIGTERM);
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(entry(1), QString());
}

TEST_F(PrivateUser, MovedProgramRewritesTheAssociation) {
    // A copy of the program that was associated, then moved to another folder.
    QDir().mkpath(root("old"));
    QDir().mkpath(root("new place"));
    associate(root("old/stikora"));
    const QString moved = root("new place/stikora");
    ASSERT_TRUE(QFile::copy(kProgram, moved));
    QProcess &p = start(moved, {});
    // The start writes the association, then waits in its message; a termination ends it.
    const QString expected = "\"" + moved + "\" %1";
    ASSERT_TRUE(waitFor([&] {
        const RegReadResult r = GetRegValue(HKEY_CLASSES_ROOT, kCommandKey, QString());
        return std::get_if<QString>(&r) && std::get<QString>(r) == expected + QChar(0);
    }));
    const RegReadResult icon = GetRegValue(HKEY_CLASSES_ROOT, "Stikora.Note\\DefaultIcon", "");
    EXPECT_EQ(std::get<QString>(icon), root("new place") + "/Stikora.icl,0" + QChar(0));
    ASSERT_TRUE(waitFor([&] {
        return QFileInfo::exists(root("data/applications/example.stikora.Stikora.desktop"));
    }));
    ::kill(pid_t(p.processId()), SIGTERM);
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_TRUE(readFileBytes(root("data/applications/example.stikora.Stikora.desktop"))
                    .contains("Exec=\"" + QFile::encodeName(moved) + "\" %f"));
}

TEST_F(PrivateUser, CutOffStoreIsSetAsideAndTheNoteStillStarts) {
    associate(kProgram);
    const QByteArray whole = readFileBytes(root("config/Quorvix/registry.txt"));
    writeFileBytes(root("config/Quorvix/registry.txt"), whole.left(whole.size() / 2));
    QProcess &p = start(kProgram, {});
    ASSERT_TRUE(waitFor([&] { return noteRunning(p); }));
    // The fresh store has no association: the note writes it and shows its message.
    ASSERT_TRUE(waitFor([&] {
        return QFileInfo::exists(root("data/applications/example.stikora.Stikora.desktop"));
    }));
    ::kill(pid_t(p.processId()), SIGTERM);
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    EXPECT_TRUE(err.contains("the registry store \"" + root("config/Quorvix/registry.txt") +
                             "\" is damaged"))
        << err.toStdString();
    EXPECT_TRUE(err.contains("a new, empty store was started")) << err.toStdString();
    const QStringList aside =
        QDir(root("config/Quorvix")).entryList({"registry.txt.damaged-*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(readFileBytes(root("config/Quorvix/" + aside[0])), whole.left(whole.size() / 2));
}

namespace {
// An X display for the companion's notes: STIKORA_TEST_DISPLAY when set, else a private Xvfb.
class Display {
  public:
    Display() {
        name = qEnvironmentVariable("STIKORA_TEST_DISPLAY");
        if (!name.isEmpty()) return;
        const QString xvfb = QStandardPaths::findExecutable("Xvfb");
        if (xvfb.isEmpty()) return;
        // No reset when the last note leaves: a note starting during one is refused.
        server.start(xvfb, {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                            "-noreset"});
        if (!server.waitForStarted(5000)) return;
        QByteArray out;
        waitFor([&] {
            server.waitForReadyRead(100);
            out += server.readAllStandardOutput();
            return out.contains('\n') || server.state() == QProcess::NotRunning;
        });
        if (out.trimmed().isEmpty()) return;
        name = ':' + QString::fromLatin1(out.trimmed());
    }
    ~Display() {
        if (server.state() != QProcess::NotRunning)
            server.terminate(), server.waitForFinished(5000);
    }
    QString name;
    QProcess server;
};

QString xdotool(const QString &display, const QStringList &args) {
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("DISPLAY", display);
    p.setProcessEnvironment(e);
    p.start("xdotool", args);
    p.waitForFinished(10000);
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}
} // namespace

// The sanitizer build starts a note several times slower, and this test waits for three at
// once: its bounds are longer there (the test's own time limit too, tests/CMakeLists.txt).
#if defined(__SANITIZE_ADDRESS__)
constexpr int kCompanionBoundMs = 240000;
#else
constexpr int kCompanionBoundMs = 60000;
#endif

TEST_F(PrivateUser, CompanionReopensTheNotesAndEmptiesTheKey) {
    if (QStandardPaths::findExecutable("xdotool").isEmpty()) GTEST_SKIP() << "no xdotool";
    Display display;
    if (display.name.isEmpty()) GTEST_SKIP() << "no X display";
    // The program in a folder whose name holds non-Latin letters and double quotes, the
    // notes in folders of other scripts.
    const QString program = root("Программы \"Stikora\" 1/stikora");
    QDir().mkpath(QFileInfo(program).absolutePath());
    ASSERT_TRUE(QFile::copy(kProgram, program));
    associate(program);
    CreateRegKey(HKEY_CURRENT_USER, kRunOnceKey);
    const QStringList captions = {"Reopened One", "Reopened Two", "Reopened Three"};
    const QStringList folders = {"my notes", "Заметки", "メモ \"x\""};
    QStringList files;
    for (int i = 0; i < 3; ++i) {
        files << noteFile(root(folders[i] + QStringLiteral("/note %1 of 3.not").arg(i + 1)),
                          captions[i]);
        SetRegValue(HKEY_CURRENT_USER, kRunOnceKey, QStringLiteral("Stikora.Note.%1").arg(i + 1),
                    '"' + program + "\" " + files.last(), REG_SZ);
    }
    env.insert("DISPLAY", display.name);
    env.insert("QT_QPA_PLATFORM", "xcb");
    QProcess &companion = start(kCompanion, {});
    ASSERT_TRUE(companion.waitForFinished(kCompanionBoundMs));
    EXPECT_EQ(companion.exitCode(), 0) << companion.readAllStandardError().toStdString();

    uint32_t key = 0;
    ASSERT_EQ(Registry::RegOpenKeyExA(HKEY_CURRENT_USER, kRunOnceKey.toLatin1().constData(), 0,
                                      0x3F, &key),
              0);
    QList<QByteArray> names{"not yet read"};
    Registry::RegEnumValueNames(key, &names);
    Registry::RegCloseKey(key);
    EXPECT_TRUE(names.isEmpty()) << names.join(',').toStdString();

    for (const QString &caption : captions) {
        SCOPED_TRACE(caption.toStdString());
        QString window;
        ASSERT_TRUE(waitFor(
            [&] {
                window = xdotool(display.name, {"search", "--name", '^' + caption + '$'});
                return !window.isEmpty();
            },
            kCompanionBoundMs));
        const QString pid = xdotool(display.name, {"getwindowpid", window.section('\n', 0, 0)});
        ASSERT_FALSE(pid.isEmpty());
        ::kill(pid_t(pid.toLongLong()), SIGTERM);
    }
    // Ended by the task manager, each leaves its reopen entry once more.
    ASSERT_TRUE(
        waitFor([&] { return !entry(1).isEmpty() && !entry(2).isEmpty() && !entry(3).isEmpty(); },
                kCompanionBoundMs));
    QStringList again = {entry(1), entry(2), entry(3)};
    again.sort();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(again[i], '"' + program + "\" " + files[i]);
}

// --- Hostile stores and limits, against the real program ------------------------------------

namespace {
// A note's start that waits on the store ends on SIGTERM at once; one stuck in a blocking
// open would not.
void endNote(QProcess &p) {
    ::kill(pid_t(p.processId()), SIGTERM);
    ASSERT_TRUE(p.waitForFinished(10000)) << "the note did not end on SIGTERM";
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
}

struct HostileStore {
    const char *what;
    std::function<void(const QString &store, const QString &folder)> make;
    const char *message; // on standard error
};
} // namespace

// The store, or its lock, replaced by what is no file: the note starts at once, tells why on
// standard error, and ends on SIGTERM; the companion ends too.
TEST_F(PrivateUser, HostileStoreNeitherHangsTheNoteNorTheCompanion) {
    const HostileStore cases[] = {
        {"store is a FIFO",
         [](const QString &s, const QString &) {
             ::mkfifo(QFile::encodeName(s).constData(), 0600);
         },
         "is damaged (not an ordinary file)"},
        {"store links to /dev/zero",
         [](const QString &s, const QString &) { QFile::link("/dev/zero", s); },
         "is damaged (not an ordinary file)"},
        {"store is a folder", [](const QString &s, const QString &) { QDir().mkpath(s); },
         "is damaged (not an ordinary file)"},
        {"lock is a folder",
         [](const QString &, const QString &f) { QDir().mkpath(f + "/registry.lock"); },
         "registry.lock\" cannot be taken (something other than a file is in its place)"},
    };
    const QString folder = root("config/Quorvix");
    const QString store = folder + "/registry.txt";
    for (const HostileStore &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        setRegistryStorePath(store);
        associate(kProgram);
        QFile::remove(store);
        c.make(store, folder);
        QProcess &p = start(kProgram, {});
        ASSERT_TRUE(waitFor([&] { return noteRunning(p); }, 10000));
        endNote(p);
        const QString err = QString::fromLocal8Bit(p.readAllStandardError());
        EXPECT_TRUE(err.contains(QLatin1String(c.message))) << err.toStdString();

        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        c.make(store, folder);
        QProcess &companion = start(kCompanion, {});
        ASSERT_TRUE(companion.waitForFinished(10000)) << "the companion did not end";
        EXPECT_EQ(companion.exitCode(), 0);
    }
}

// A file-size limit makes a write fail (EFBIG) with the save's message; the signal that
// would end the note is ignored from its start.
TEST_F(PrivateUser, NoteIgnoresTheFileSizeSignal) {
    associate(kProgram);
    QProcess &p = start(kProgram, {});
    ASSERT_TRUE(waitFor([&] { return noteRunning(p); }));
    quint64 ignored = 0;
    for (const QByteArray &line :
         readFileBytes(QStringLiteral("/proc/%1/status").arg(p.processId())).split('\n'))
        if (line.startsWith("SigIgn:")) ignored = line.mid(7).trimmed().toULongLong(nullptr, 16);
    EXPECT_TRUE(ignored & (quint64(1) << (SIGXFSZ - 1))) << std::hex << ignored;
    endNote(p);
}

// The companion takes all its commands out of the store in one rewrite before it runs any.
TEST_F(PrivateUser, CompanionRemovesEveryEntryInOneRewrite) {
    associate(kProgram);
    {
        RegistryBatch batch;
        CreateRegKey(HKEY_CURRENT_USER, kRunOnceKey);
        for (int i = 1; i <= 300; ++i)
            SetRegValue(HKEY_CURRENT_USER, kRunOnceKey, QStringLiteral("Stikora.Note.%1").arg(i),
                        QStringLiteral("\"/nowhere/stikora-%1\" x.not").arg(i), REG_SZ);
    }
    const QString store = root("config/Quorvix/registry.txt");
    // Every rewrite renames a new file over the store: count the renames.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, QFile::encodeName(root("config/Quorvix")).constData(),
                                IN_MOVED_TO),
              0);
    QProcess &companion = start(kCompanion, {});
    ASSERT_TRUE(companion.waitForFinished(60000));
    EXPECT_EQ(companion.exitCode(), 0);
    int rewrites = 0;
    alignas(inotify_event) char buffer[1 << 16];
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;)
        for (char *at = buffer; at < buffer + n;) {
            const auto *e = reinterpret_cast<const inotify_event *>(at);
            if (e->len && QByteArray(e->name) == "registry.txt") ++rewrites;
            at += sizeof(inotify_event) + e->len;
        }
    ::close(watch);
    EXPECT_EQ(rewrites, 1);
    setRegistryStorePath(store);
    EXPECT_EQ(entry(1), QString());
    EXPECT_EQ(entry(300), QString());
    const QString err = QString::fromLocal8Bit(companion.readAllStandardError());
    EXPECT_EQ(err.count("could not start"), 300) << "every command was run once";
}
