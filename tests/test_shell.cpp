// The file-type association with its desktop integration, and the reopen entries a closing
// note leaves.
#include "QtPrinters.h"
#include "TestSupport.h"

#include "menu/frmMenu.h"
#include "note/NoteFileCommands.h"
#include "note/frmMain.h"
#include "platform/registry/Registry.h"
#include "platform/system/Program.h"
#include "platform/system/StartProgram.h"
#include "shell/DesktopBridge.h"
#include "shell/RegisterFileType.h"
#include "shell/RegistryAccess.h"
#include "shell/ReopenEntries.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <functional>
#include <gtest/gtest.h>

namespace {
// Checks what registering the .not file type and closing a note write to the registry store and
// the XDG folders, reading both back after each step. AssociationTest calls RegisterFileType()
// with the store, the desktop files and the message box redirected, while ReopenTest closes a real
// note form and looks at the numbered values under kRunOnceKey. Both fixtures put their folders
// under a temporary directory and point the XDG variables there before a test body runs. Registry
// texts come back with their terminating NUL, so expected values are wrapped in nul() before they
// are compared.
const QString kCommand = QStringLiteral("Stikora.Note\\Shell\\Open\\Command");

// A result of another kind becomes a marker that no expected value equals, so a wrong type shows
// up as a readable mismatch instead of an exception from std::get.
QString text(const RegReadResult &r) {
    const QString *s = std::get_if<QString>(&r);
    return s ? *s : QStringLiteral("<not a text>");
}
// Stored texts keep their terminator as a character of the string: "text/plain" reads back with 11
// characters, not 10.
QString nul(const QString &s) {
    return s + QChar(0);
}

// Points the XDG folders into a temporary folder while it lives: the user's config and data,
// and the system's data folder ("system").
class PrivateXdg {
  public:
    PrivateXdg(const QString &root)
        : config(qgetenv("XDG_CONFIG_HOME")), data(qgetenv("XDG_DATA_HOME")),
          dirs(qgetenv("XDG_DATA_DIRS")) {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + "/config"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(root + "/data"));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(root + "/system"));
    }
    ~PrivateXdg() {
        restore("XDG_CONFIG_HOME", config);
        restore("XDG_DATA_HOME", data);
        restore("XDG_DATA_DIRS", dirs);
    }

  private:
    static void restore(const char *name, const QByteArray &value) {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    QByteArray config, data, dirs;
};

// What desktop-file-validate says of a desktop entry: "valid", or its complaints.
std::string validateDesktopEntry(const QString &path) {
    const QString validate = QStandardPaths::findExecutable("desktop-file-validate");
    // A caller can't tell this from a real pass, so a test that must not pass unchecked has to
    // look for the tool itself, as the desktop entry test does.
    if (validate.isEmpty()) return "valid"; // nothing to validate with
    QProcess p;
    p.start(validate, {path});
    if (!p.waitForFinished(20000)) return "desktop-file-validate did not finish";
    // Only the exit code decides: warnings printed alongside an exit code of 0 are dropped.
    if (p.exitCode() == 0) return "valid";
    return (p.readAllStandardOutput() + p.readAllStandardError()).toStdString();
}

class AssociationTest : public ::testing::Test {
  protected:
    AssociationTest() : xdg(temp.path()) {
        setRegistryStorePath(temp.path() + "/registry.txt");
        // The database tools run to their end before the test goes on, so that none of them
        // still writes into the folder when it is removed.
        setStartProgramHook([](const QString &program, const QStringList &arguments, QString *) {
            // QProcess::execute returns -2 when the program can't be started and -1 when it
            // crashes, so a tool that ran but exited with an error still counts as started.
            return QProcess::execute(program, arguments) >= 0;
        });
    }
    // Writes the command as the key's default value, which is the one with the empty name. It
    // replaces what an earlier registration left, so a loop can call it for each case.
    void storeCommand(const QString &command) {
        CreateRegKey(HKEY_CLASSES_ROOT, kCommand);
        SetRegValue(HKEY_CLASSES_ROOT, kCommand, QString(), command, REG_SZ);
    }
    QString dataPath(const QString &name) const { return temp.path() + "/data/" + name; }

    TestSeams seams;
    QTemporaryDir temp;
    // Must stay below temp: its constructor takes temp's path, and members are destroyed in
    // reverse, so the environment is restored before the folder is removed.
    PrivateXdg xdg;
    RecordedMessages messages;
};
} // namespace

TEST_F(AssociationTest, FirstStartWritesTheAssociationAndSaysSoOnce) {
    RegisterFileType();
    const QString program = programExecutablePath();
    EXPECT_EQ(text(GetRegValue(HKEY_CLASSES_ROOT, ".not", "")), nul("Stikora.Note"));
    EXPECT_EQ(text(GetRegValue(HKEY_CLASSES_ROOT, ".not", "Content Type")), nul("text/plain"));
    EXPECT_EQ(text(GetRegValue(HKEY_CLASSES_ROOT, "Stikora.Note", "")),
              nul("Stikora Sticky Notepad"));
    EXPECT_EQ(text(GetRegValue(HKEY_CLASSES_ROOT, "Stikora.Note\\DefaultIcon", "")),
              nul(programDirectory() + "/Stikora.icl,0"));
    EXPECT_EQ(text(GetRegValue(HKEY_CLASSES_ROOT, kCommand, "")), nul('"' + program + "\" %1"));
    // The loop of later checks indexes calls[0], so a missing message has to stop the test here.
    ASSERT_EQ(messages.calls.size(), 1u);
    EXPECT_EQ(messages.calls[0].text,
              "Has associated itself with the .not\nfile type for increased functionality.");
    EXPECT_EQ(messages.calls[0].style, 64);
    EXPECT_EQ(messages.calls[0].title, "Stikora");

    // The next start finds the association in place: nothing written, nothing shown.
    const QByteArray store = readFileBytes(temp.path() + "/registry.txt");
    RegisterFileType();
    EXPECT_EQ(messages.calls.size(), 1u);
    // Comparing the bytes of the whole store also catches a rewrite that changes a value outside
    // the keys read above.
    EXPECT_EQ(readFileBytes(temp.path() + "/registry.txt"), store);
}

TEST_F(AssociationTest, StoredCommandDecidesWhetherToWrite) {
    struct Case {
        const char *what;
        QString stored;
        bool written;
    };
    const QString program = programExecutablePath();
    // A program in a folder whose name holds non-Latin letters and a double quote.
    const QString odd = temp.path() + "/Заметки \"1\"/stikora";
    QDir().mkpath(QFileInfo(odd).absolutePath());
    writeFileBytes(odd, "#!/bin/sh\n");
    const Case cases[] = {
        {"the program moved away", "\"/nonexistent/old place/stikora\" %1", true},
        {"a quote in the program's folder", '"' + odd + "\" %1", false},
        {"another existing program is left alone", "\"/bin/sh\" %1", false},
        {"an unquoted path is recognised", program + " %1", false},
        {"a command too short to hold a path", "%1", true},
        {"an empty command", "", true},
        {"a folder is no program", "\"/tmp\" %1", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        storeCommand(c.stored);
        // The fixture is shared by all cases, so messages from the previous one would spoil the
        // count.
        messages.calls.clear();
        RegisterFileType();
        EXPECT_EQ(messages.calls.size(), c.written ? 1u : 0u);
        // A rewritten command names this program in quotes; a kept one must match the stored text
        // exactly, so the unquoted case also proves that its form isn't tidied up.
        EXPECT_EQ(text(GetRegValue(HKEY_CLASSES_ROOT, kCommand, "")),
                  nul(c.written ? '"' + program + "\" %1" : c.stored));
    }
}

TEST_F(AssociationTest, DesktopEntryAndMimePackageAreInstalledAndValid) {
    RegisterFileType();
    const QString entry = dataPath("applications/example.stikora.Stikora.desktop");
    const QByteArray bytes = readFileBytes(entry);
    const QByteArray program = QFile::encodeName(programExecutablePath());
    EXPECT_TRUE(bytes.contains("\nName=Stikora Sticky Notepad\n"));
    EXPECT_TRUE(bytes.contains("\nTryExec=" + program + "\n"));
    EXPECT_TRUE(bytes.contains("\nExec=\"" + program + "\" %f\n"));
    EXPECT_TRUE(bytes.contains("\nIcon=example.stikora.Stikora\n"));
    EXPECT_TRUE(bytes.contains("\nMimeType=application/x-stikora-note;\n"));
    EXPECT_TRUE(readFileBytes(dataPath("mime/packages/example.stikora.Stikora.xml"))
                    .contains("<glob pattern=\"*.not\"/>"));
    QFile icon(":/icons/stikora.svg");
    ASSERT_TRUE(icon.open(QIODevice::ReadOnly));
    const QByteArray svg = icon.readAll();
    EXPECT_EQ(readFileBytes(dataPath("icons/hicolor/scalable/apps/example.stikora.Stikora.svg")),
              svg);
    EXPECT_EQ(
        readFileBytes(dataPath("icons/hicolor/scalable/mimetypes/application-x-stikora-note.svg")),
        svg);

    if (QStandardPaths::findExecutable("desktop-file-validate").isEmpty())
        GTEST_SKIP() << "desktop-file-validate is not installed";
    EXPECT_EQ(validateDesktopEntry(entry), "valid");
    // The update tools ran: the type knows its files, and the entry opens the type.
    EXPECT_TRUE(
        readFileBytes(dataPath("mime/globs2")).contains("application/x-stikora-note:*.not"));
    EXPECT_TRUE(readFileBytes(dataPath("applications/mimeinfo.cache"))
                    .contains("application/x-stikora-note=example.stikora.Stikora.desktop;"));
}

// An installed program has its desktop entry and MIME type in the system's data folders: the
// user gets no copies, and the ones a build-tree run left (under the id, or under the bare
// name of earlier versions) for a program since gone go. A system entry of another program,
// or one without the MIME type, leaves the user's copies to be written.
TEST_F(AssociationTest, SystemEntryOfThisProgramIsNotCopiedForTheUser) {
    const QString program = programExecutablePath();
    const QString system = temp.path() + "/system/";
    const QString userEntry = dataPath("applications/example.stikora.Stikora.desktop");
    const QStringList userCopies = {
        userEntry,
        dataPath("mime/packages/example.stikora.Stikora.xml"),
        dataPath("icons/hicolor/scalable/apps/example.stikora.Stikora.svg"),
        dataPath("applications/stikora.desktop"),
        dataPath("mime/packages/stikora.xml"),
        dataPath("icons/hicolor/scalable/apps/stikora.svg")};
    struct Case {
        const char *what;
        QString exec;
        bool mimePackage, copied;
    };
    const Case cases[] = {
        {"this program, installed", program + " %f", true, false},
        {"this program, quoted", '"' + program + "\" %f", true, false},
        {"another program", "/bin/sh %f", true, true},
        {"no MIME type", program + " %f", false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(temp.path() + "/system").removeRecursively();
        QDir(temp.path() + "/data").removeRecursively();
        setRegistryStorePath(temp.path() + "/" + c.what + ".txt"); // no association yet
        for (const QString &copy : userCopies) {
            QDir().mkpath(QFileInfo(copy).absolutePath());
            writeFileBytes(copy, "[Desktop Entry]\nExec=\"/gone/build/app/stikora\" %f\n");
        }
        QDir().mkpath(system + "applications");
        writeFileBytes(system + "applications/example.stikora.Stikora.desktop",
                       "[Desktop Entry]\nType=Application\nName=Stikora\nExec=" +
                           QFile::encodeName(c.exec) + "\n");
        if (c.mimePackage) {
            QDir().mkpath(system + "mime/packages");
            writeFileBytes(system + "mime/packages/example.stikora.Stikora.xml", "<mime-info/>");
        }
        messages.calls.clear();
        RegisterFileType();
        EXPECT_EQ(text(GetRegValue(HKEY_CLASSES_ROOT, kCommand, "")), nul('"' + program + "\" %1"));
        EXPECT_EQ(messages.calls.size(), 1u);
        EXPECT_EQ(systemDesktopIntegrationFor(program), !c.copied);
        for (const QString &copy : userCopies.mid(3))
            EXPECT_FALSE(QFileInfo::exists(copy)) << copy.toStdString();
        if (c.copied) {
            EXPECT_TRUE(readFileBytes(userEntry).contains("Exec=\"" + QFile::encodeName(program)));
            continue;
        }
        for (const QString &copy : userCopies.mid(0, 3))
            EXPECT_FALSE(QFileInfo::exists(copy)) << copy.toStdString();
    }
    // A program installed for the user alone (~/.local) has its entry and type in the user's
    // own data folder: those are the user's copies, rewritten as above, not the system's.
    QDir(temp.path() + "/system").removeRecursively();
    for (const QString &name : {QString("applications/example.stikora.Stikora.desktop"),
                                QString("mime/packages/example.stikora.Stikora.xml")}) {
        QDir().mkpath(QFileInfo(dataPath(name)).absolutePath());
        writeFileBytes(dataPath(name),
                       "[Desktop Entry]\nExec=" + QFile::encodeName(program) + "\n");
    }
    EXPECT_FALSE(systemDesktopIntegrationFor(program));
}

TEST_F(AssociationTest, DatabaseUpdatesStartInTheBackgroundThroughTheProcessSeam) {
    struct Start {
        QString program;
        QStringList arguments;
        bool waited; // started as a program whose failure is reported
    };
    std::vector<Start> starts;
    // Replaces the fixture's hook, so nothing is really run here. Returning true tells the caller
    // that the start succeeded.
    setStartProgramHook([&](const QString &program, const QStringList &arguments, QString *error) {
        // Only the file name is kept, since the folder of the tool differs between systems. A null
        // error pointer marks a start whose failure nobody is told about.
        starts.push_back({QFileInfo(program).fileName(), arguments, error != nullptr});
        return true;
    });
    RegisterFileType();
    std::vector<Start> expected;
    // Expectations follow what is installed, in the order of the starts: the MIME database first,
    // then the desktop database. With neither tool present the test expects no start.
    if (!QStandardPaths::findExecutable("update-mime-database").isEmpty())
        expected.push_back({"update-mime-database", {dataPath("mime")}, false});
    if (!QStandardPaths::findExecutable("update-desktop-database").isEmpty())
        expected.push_back({"update-desktop-database", {dataPath("applications")}, false});
    // The loop indexes both lists by the same i, so unequal lengths must end the test first.
    ASSERT_EQ(starts.size(), expected.size());
    for (size_t i = 0; i < starts.size(); ++i) {
        EXPECT_EQ(starts[i].program, expected[i].program);
        EXPECT_EQ(starts[i].arguments, expected[i].arguments);
        EXPECT_EQ(starts[i].waited, expected[i].waited);
    }
}

TEST(DesktopExecLine, QuotesAndEscapesTheProgram) {
    struct Case {
        QString program, line;
    };
    const Case cases[] = {
        {"/opt/stikora/stikora", "\"/opt/stikora/stikora\" %f"},
        {"/home/a b/stikora", "\"/home/a b/stikora\" %f"},
        {"/x/$HOME`y`\"z\"/s", "\"/x/\\\\$HOME\\\\`y\\\\`\\\\\"z\\\\\"/s\" %f"},
        {"/x/back\\slash/100%/s", "\"/x/back\\\\\\\\slash/100%%/s\" %f"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(desktopExecLine(c.program, "%f"), c.line);
        EXPECT_EQ(desktopExecProgram(c.line), c.program);
    }
    EXPECT_EQ(desktopExecProgram("/usr/bin/stikora %f"), "/usr/bin/stikora");
    EXPECT_EQ(desktopExecProgram(""), "");
}

namespace {
class ReopenTest : public ::testing::Test {
  protected:
    // Uses note's temporary folder, so note must stay declared before xdg.
    ReopenTest() : xdg(note.temp.path()) {}
    QString entry(int n) {
        return text(
            GetRegValue(HKEY_CURRENT_USER, kRunOnceKey, QStringLiteral("Stikora.Note.%1").arg(n)));
    }
    bool noEntry(int n) {
        return equalsEmptyText(
            GetRegValue(HKEY_CURRENT_USER, kRunOnceKey, QStringLiteral("Stikora.Note.%1").arg(n)));
    }
    QString noteFile(const QString &name) {
        const QString path = note.tempPath(name);
        writeFileBytes(path, noteFileBytesForTest());
        return path;
    }
    // A header line is enough, because the tests that use noteFile() only need the file to exist
    // and never load it.
    static QByteArray noteFileBytesForTest() { return ";Stikora Sticky Notepad 1.73\r\n"; }

    NoteFixture note;
    PrivateXdg xdg;
};
} // namespace

TEST_F(ReopenTest, SessionEndAndTerminationLeaveEntriesInTurn) {
    const QString a = noteFile("first note.not"), b = noteFile("second note.not");
    note.form().reopenFile = a;
    note.form().closeForReason(CloseReason::SessionEnd);
    note.form().reopenFile = b;
    note.form().closeForReason(CloseReason::EndRequest);
    EXPECT_EQ(entry(1), nul('"' + programExecutablePath() + "\" " + a));
    EXPECT_EQ(entry(2), nul('"' + programExecutablePath() + "\" " + b));
    EXPECT_TRUE(noEntry(3));
    // The companion will start at the next logon.
    const QByteArray autostart =
        readFileBytes(note.temp.path() + "/config/autostart/stikora-runonce.desktop");
    EXPECT_TRUE(
        autostart.contains("\nExec=\"" + QFile::encodeName(runOnceCompanionPath()) + "\"\n"));
    EXPECT_EQ(validateDesktopEntry(note.temp.path() + "/config/autostart/stikora-runonce.desktop"),
              "valid");
}

// One file's notes ended together (opened three times, a termination request to each) reopen
// it once; another file still gets an entry of its own.
TEST_F(ReopenTest, NotesOfOneFileLeaveOneEntry) {
    const QString a = noteFile("same note.not"), b = noteFile("other note.not");
    for (CloseReason reason :
         {CloseReason::EndRequest, CloseReason::EndRequest, CloseReason::SessionEnd}) {
        note.form().reopenFile = a;
        note.form().closeForReason(reason);
    }
    note.form().reopenFile = b;
    note.form().closeForReason(CloseReason::EndRequest);
    EXPECT_EQ(entry(1), nul('"' + programExecutablePath() + "\" " + a));
    EXPECT_EQ(entry(2), nul('"' + programExecutablePath() + "\" " + b));
    EXPECT_TRUE(noEntry(3));
    EXPECT_EQ(WriteReopenEntry(a), "Stikora.Note.1");
}

TEST_F(ReopenTest, OnlySessionEndWithAnExistingFileLeavesAnEntry) {
    const QString file = noteFile("note.not");
    struct Case {
        const char *what;
        QString fileName;
        std::optional<CloseReason> reason; // none: the close box itself
    };
    const Case cases[] = {
        {"the close box", file, std::nullopt},
        {"the program's own close", file, CloseReason::ProgramClose},
        {"a note never saved", QString(), CloseReason::SessionEnd},
        {"a deleted file", note.tempPath("gone.not"), CloseReason::EndRequest},
        {"a folder", note.temp.path(), CloseReason::SessionEnd},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        note.form().reopenFile = c.fileName;
        menuForm(note.form());
        if (!c.reason)
            note.form().close();
        else
            note.form().closeForReason(*c.reason);
        EXPECT_TRUE(noEntry(1));
        EXPECT_FALSE(menuFormLoaded()) << "every close unloads the menu form";
    }
    EXPECT_FALSE(QFileInfo::exists(note.temp.path() + "/config/autostart/stikora-runonce.desktop"));
}

TEST_F(ReopenTest, EntryNamesTheLastNoteFileReadOrSavedByItsAbsolutePath) {
    frmMain &form = note.form();
    form.rtbBody->setSelText("Milk");
    form.setCaption("Shop");
    const QString saved = note.tempPath("shop.not");
    writeFileBytes(saved, noteFileBytes(form));
    const QString startFolder = QDir::currentPath();
    QDir().mkpath(note.tempPath("other"));
    struct Case {
        const char *what;
        std::function<void()> steps;
        QString entry; // empty: no entry
    };
    const Case cases[] = {
        {"a path relative to the start folder, the current file kept as typed",
         [&] {
             QDir::setCurrent(note.temp.path());
             LoadNote(form, QStringLiteral("shop.not"));
             QDir::setCurrent(note.tempPath("other"));
             EXPECT_EQ(form.CMD.FileName, "shop.not");
         },
         saved},
        {"Save Text after the note file",
         [&] {
             LoadNote(form, saved);
             note.dialogs.confirmFile(note.tempPath("shop.txt"));
             SaveNote(form, SaveKind::PlainText);
             EXPECT_EQ(form.CMD.FileName, note.tempPath("shop.txt"));
         },
         saved},
        {"Save Text alone",
         [&] {
             note.dialogs.confirmFile(note.tempPath("list.txt"));
             SaveNote(form, SaveKind::PlainText);
         },
         QString()},
        {"Save As by a relative name",
         [&] {
             QDir::setCurrent(note.temp.path());
             note.dialogs.confirmFile(QStringLiteral("other/copy.not"));
             SaveNote(form, SaveKind::NoteFile);
             QDir::setCurrent(startFolder);
         },
         note.tempPath("other/copy.not")},
        {"a note file that fails to read",
         [&] {
             LoadNote(form, saved);
             writeFileBytes(note.tempPath("bad.not"), "damaged");
             LoadNote(form, note.tempPath("bad.not"));
         },
         QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        form.reopenFile.clear();
        form.CMD.FileName.clear();
        form.rtbBody->setSelText("Milk");
        c.steps();
        QDir::setCurrent(startFolder);
        form.show(); // a closed window takes no close event
        form.closeForReason(CloseReason::SessionEnd);
        if (c.entry.isEmpty()) {
            EXPECT_TRUE(noEntry(1));
        } else {
            EXPECT_EQ(entry(1), nul('"' + programExecutablePath() + "\" " + c.entry));
        }
        uint32_t key = 0; // the next case starts without an entry

        Registry::RegOpenKeyExA(HKEY_CURRENT_USER, kRunOnceKey.toLatin1(), 0, 0x3F, &key);
        Registry::RegDeleteValueA(key, "Stikora.Note.1");
        Registry::RegCloseKey(key);
    }
}

TEST_F(ReopenTest, TakenNamesAreSkippedAndAFullKeyWritesNothing) {
    const QString file = noteFile("note.not");
    CreateRegKey(HKEY_CURRENT_USER, kRunOnceKey);
    SetRegValue(HKEY_CURRENT_USER, kRunOnceKey, "Stikora.Note.1", QStringLiteral("left over"),
                REG_SZ);
    SetRegValue(HKEY_CURRENT_USER, kRunOnceKey, "stikora.note.2", QString(), REG_SZ);
    // Together the three values show what counts as taken: a text, a name in other letter case
    // with an empty text, and a number. The first free name is therefore 4.
    SetRegValue(HKEY_CURRENT_USER, kRunOnceKey, "Stikora.Note.3", int32_t(0), REG_DWORD);
    EXPECT_EQ(WriteReopenEntry(file), "Stikora.Note.4");
    EXPECT_EQ(entry(1), nul("left over"));

    // Every name up to the counter's end taken: no entry, and the close goes on.
    QByteArray store = "Quorvix registry 1\n[HKEY_CURRENT_USER\\" + kRunOnceKey.toLatin1() + "]\n";
    // Written straight in the store's own text form, where the terminator of a text is spelled out
    // as \\0.
    for (int n = 1; n <= 32767; ++n)
        store += "\"Stikora.Note." + QByteArray::number(n) + "\"=sz:\"x\\0\"\n";
    store += "end\n";
    writeFileBytes(note.temp.path() + "/registry.txt", store);
    EXPECT_EQ(WriteReopenEntry(file), QString());
    // The store must be unchanged byte for byte, so no name was overwritten and none past 32767
    // was added.
    EXPECT_EQ(readFileBytes(note.temp.path() + "/registry.txt"), store);
}
