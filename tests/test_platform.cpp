// The platform layer's services: command line, files, instance locks, dialog filters, units,
// centring, sound, the standard texts, the real font dialog and session events.
#include "TestSupport.h"

#include "platform/a11y/Accessibility.h"
#include "platform/dialogs/CommonDialog.h"
#include "platform/dialogs/FormLayout.h"
#include "platform/editor/Clipboard.h"
#include "platform/editor/RichTextBox.h"
#include "platform/editor/SelectionFormat.h"
#include "platform/io/ExistingFile.h"
#include "platform/io/SafeFile.h"
#include "platform/rtf/RtfReader.h"
#include "platform/sound/Sound.h"
#include "platform/system/HomeFolder.h"
#include "platform/system/InstalledFiles.h"
#include "platform/system/InstanceLock.h"
#include "platform/system/Program.h"
#include "platform/system/SessionEvents.h"
#include "platform/system/StartProgram.h"
#include "platform/text/Formatting.h"
#include "platform/window/OnScreen.h"
#include "platform/window/Twips.h"

#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QLockFile>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>
#include <QUrl>
#include <QWidget>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

namespace {
// Exercises the platform helpers one at a time, without a note window. The plain functions
// (command line, filters, units, placing, time formats, captions) run through tables of input and
// expected result. Others depend on process-wide state such as the environment, signal handlers,
// the lock directory, the clipboard and the dialog driver, so their tests set that state first,
// and some put it back afterwards. The dialog tests open the real box and act on it from a
// callback while it is modal. The editor tests feed a RichTextBox by paste or drop and read back
// the RTF it would save.
TEST(CommandLine, WholeRestWithoutSurroundingSpacesQuotesKept) {
    // The arguments after the program name are joined with one space and then lose the spaces at
    // both ends: "  my" and "note.not  " give "my note.not". A tab is not a space here and stays,
    // and quotes are left for the caller.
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

// GoogleTest makes a new object for each test, so each starts with an empty temporary folder,
// which is deleted with its content at the end.
class FilesTest : public ::testing::Test {
  protected:
    TestSeams seams;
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
    // Wildcards count as existing when some ordinary file matches: no?e.* finds note.not, while
    // zz*.not finds nothing.
    EXPECT_TRUE(fileExists(path("no?e.*")));
    EXPECT_FALSE(fileExists(path("zz*.not")));
}

TEST_F(FilesTest, AtomicWriteReplacesOrLeavesTheOldFile) {
    QString error;
    ASSERT_TRUE(writeFileAtomically(path("a.not"), "new", &error)) << error.toStdString();
    EXPECT_EQ(readFileBytes(path("a.not")), QByteArray("new"));

    // Replacing a file by renaming needs write permission on the folder, not on the file. A file
    // made read-only must be refused all the same, with a reason given and its old bytes kept.
    QFile::setPermissions(path("a.not"), QFile::ReadOwner);
    EXPECT_FALSE(writeFileAtomically(path("a.not"), "other", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readFileBytes(path("a.not")), QByteArray("new"));

    // A missing folder is an error; it is not created on the way.
    EXPECT_FALSE(writeFileAtomically(path("missing/b.not"), "x", &error));
    EXPECT_FALSE(error.isEmpty());
    // Hidden files are listed too, so a temporary file left behind by one of the failed writes
    // would show up here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.not"});
}

TEST_F(FilesTest, AnotherNoteIsRunningOnlyWhileItsLockIsHeld) {
    setInstanceLockDirectory(path("locks"));
    EXPECT_FALSE(previousInstanceRunning()) << "first note of the user";

    // A crashed note left its lock file behind: it names a process that no longer runs.
    QProcess gone;
    gone.start("true");
    gone.waitForFinished();
    // QProcess reports 0 as the process id once the program has ended; a high number then takes
    // its place as the id of a process that is not running.
    const qint64 deadPid = gone.processId() ? gone.processId() : 999999;
    // The layout QLockFile writes: process id, program name and host name, one to a line. The host
    // must be this machine, since a process id from another one says nothing about whether its
    // owner still runs.
    writeFileBytes(path("locks/note-99.lock"), QByteArray::number(deadPid) + "\nstikora\n" +
                                                   QSysInfo::machineHostName().toUtf8() + "\n");
    // Setting the directory again lets go of this note's lock, and the next
    // previousInstanceRunning looks at the folder afresh and takes the lock again. That is why the
    // two calls come in pairs throughout this test.
    setInstanceLockDirectory(path("locks"));
    EXPECT_FALSE(previousInstanceRunning());

    EXPECT_FALSE(QFileInfo::exists(path("locks/note-99.lock"))) << "the dead note's file goes";
    const QString own = path("locks/note-%1.lock").arg(QCoreApplication::applicationPid());
    EXPECT_TRUE(QFileInfo::exists(own));

    // This lock names the test's own process, which is certainly running, so it cannot be taken
    // for a leftover. It stays held until the test ends.
    QLockFile alive(path("locks/note-7.lock"));
    ASSERT_TRUE(alive.tryLock(0));
    setInstanceLockDirectory(path("locks"));
    EXPECT_FALSE(QFileInfo::exists(own)) << "a note that lets go of its lock removes its file";
    EXPECT_TRUE(previousInstanceRunning());
}

TEST(CommonDialogFilter, EntriesBecomeQtNameFilters) {
    // Label and pattern alternate between the bars, and each pair becomes one entry. The pattern
    // *.* turns into a bare *, because Qt would take it to need a dot in the name and leave out
    // files without an extension.
    EXPECT_EQ(qtNameFilters("All Files (*.*)|*.*|Text Files (*.txt)|*.txt|Stikora (*.not)|*.not"),
              (QStringList{"All Files (*)", "Text Files (*.txt)", "Stikora (*.not)"}));
    // An empty filter gives an empty list, not a list with one empty entry.
    EXPECT_EQ(qtNameFilters(""), QStringList());
}

// Without a usable HOME the toolkit's home is "/": the store and the state folder would be
// looked for (or, as root, made) there. A relative base folder was taken from the folder
// the note started in.
TEST(UserFolders, AnUnusableHomeIsTheUserDatabasesOneAndRelativeBaseFoldersAreDropped) {
    // The environment belongs to the whole process, so the values are kept here and put back at
    // the end for the tests that follow.
    const QByteArray savedHome = qgetenv("HOME"), savedConfig = qgetenv("XDG_CONFIG_HOME"),
                     savedData = qgetenv("XDG_DATA_HOME");
    // The expected folder comes from the user database and does not depend on HOME, which the loop
    // below changes.
    const QString own = QString::fromLocal8Bit(getpwuid(getuid())->pw_dir);
    struct Case {
        const char *home; // nullptr: unset
        QString expected;
    };
    // Unset, empty and relative values all fall back to the user database. An absolute path is
    // taken as it stands, even with a space in it.
    for (const Case &c : {Case{nullptr, own}, Case{"", own}, Case{"home/someone", own},
                          Case{"/srv/notes home", QStringLiteral("/srv/notes home")}}) {
        if (c.home)
            qputenv("HOME", c.home);
        else
            qunsetenv("HOME");
        settleUserFolders();
        // QDir::homePath takes its answer from HOME, so this shows that the corrected folder was
        // put back into the environment.
        EXPECT_EQ(QDir::homePath(), c.expected) << (c.home ? c.home : "(unset)");
    }
    qputenv("HOME", "/srv/u");
    // Relative, so it is dropped and the standard .config below HOME takes its place. The data
    // folder on the next line is absolute and is kept.
    qputenv("XDG_CONFIG_HOME", "cfg");
    qputenv("XDG_DATA_HOME", "/srv/data");
    settleUserFolders();
    EXPECT_EQ(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
              QStringLiteral("/srv/u/.config"));
    EXPECT_EQ(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
              QStringLiteral("/srv/data"));
    qputenv("HOME", savedHome);
    qputenv("XDG_CONFIG_HOME", savedConfig);
    qputenv("XDG_DATA_HOME", savedData);
}

// An installed program finds its guide, icon library and audio module in its prefix's data
// and library folders; one in a build tree (this test's own) finds them beside itself.
TEST(InstalledFilesTest, PrefixFoldersWhenInstalledElseBesideTheProgram) {
    QTemporaryDir root;
    const QString r = root.path();
    for (const char *dir : {"/usr/bin", "/usr/share/stikora", "/home/u/.local/bin",
                            "/home/u/.local/share/stikora", "/build/app", "/odd/bin", "/odd/share"})
        ASSERT_TRUE(QDir().mkpath(r + dir));
    // A plain file where the data folder would be: /odd/bin looks like an installation by name,
    // but without a real folder there the program's own folder is used.
    writeFileBytes(r + "/odd/share/stikora", "a file, not the data folder");
    struct Case {
        const char *bin, *prefix; // prefix nullptr: beside the program
    };
    // The prefix is the folder above bin, and what decides is whether share/stikora exists below
    // it: /usr/bin leads to /usr/share/stikora, while /build/app has no such folder and serves for
    // both itself.
    for (const Case &c : {Case{"/usr/bin", "/usr"}, Case{"/home/u/.local/bin", "/home/u/.local"},
                          Case{"/build/app", nullptr}, Case{"/odd/bin", nullptr}}) {
        SCOPED_TRACE(c.bin);
        const ProgramFolders f = programFoldersFor(r + c.bin);
        if (!c.prefix) {
            EXPECT_EQ(f.data, r + c.bin);
            EXPECT_EQ(f.modules, r + c.bin);
            continue;
        }
        EXPECT_EQ(f.data, r + c.prefix + "/share/stikora");
        // The part between lib and stikora differs from system to system, so the two ends are
        // checked and the middle is left open.
        EXPECT_TRUE(f.modules.startsWith(r + c.prefix + "/lib")) << f.modules.toStdString();
        EXPECT_TRUE(f.modules.endsWith("/stikora")) << f.modules.toStdString();
    }
    // The test program runs from its build folder, so the folders worked out for the running
    // program must be its own.
    EXPECT_EQ(programFolders().data, programDirectory());
    EXPECT_EQ(programDataFile("Stikora.icl"), programDirectory() + "/Stikora.icl");
}

TEST(Twips, FifteenPerPixelAt96Dpi) {
    // An inch has 1440 twips, and 1440 / 96 = 15. The pixel values in the tests rest on a screen
    // of 96 dpi.
    EXPECT_EQ(twipsPerPixelX(), 15);
    EXPECT_EQ(twipsPerPixelY(), 15);
    QWidget w;
    // The values are multiples of 15 and therefore survive the way through whole pixels: 2505
    // becomes 167 and 167 * 15 is 2505 again. Others would come back changed.
    setOuterGeometryTwips(w, {2505, 1740, 4095, 2940});
    EXPECT_EQ(w.frameGeometry(), QRect(167, 116, 273, 196));
    const TwipsRect r = outerGeometryTwips(w);
    EXPECT_EQ(r.left, 2505.0f);
    EXPECT_EQ(r.height, 2940.0f);
}

// Two screens side by side, the right one with a panel of 30 px at its bottom.
TEST(OnScreenTest, AWindowOutsideEveryScreenComesIntoViewOnTheNearestOnly) {
    const QList<QRect> screens = {{0, 0, 1280, 1024}, {1280, 0, 1920, 1080}};
    // The areas are the screens less their panels, in the same order; the right one loses 30 of
    // its 1080 rows.
    const QList<QRect> areas = {{0, 0, 1280, 1024}, {1280, 0, 1920, 1050}};
    // A window moved into view lands against the nearest edge: right of both gives x = 1280 + 1920
    // - 300 = 2900, and below the right one gives y = 1050 - 200 = 850, above the panel. One too
    // large for the area gets its top left corner, so that its beginning can be seen. A window
    // that still shows in part is not touched.
    const struct {
        const char *what;
        QRect outer;
        QPoint expected;
    } cases[] = {
        {"on a screen", {100, 100, 300, 200}, {100, 100}},
        {"partly on a screen stays", {3100, 1000, 300, 200}, {3100, 1000}},
        {"across the two screens", {1200, 500, 300, 200}, {1200, 500}},
        {"right of both", {4000, 500, 300, 200}, {2900, 500}},
        {"below the right one", {2000, 3000, 300, 200}, {2000, 850}},
        {"above and left of the left one", {-900, -700, 300, 200}, {0, 0}},
        {"larger than the nearest", {-5000, 100, 2000, 1500}, {0, 0}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(visiblePosition(c.outer, screens, areas), c.expected) << c.what;
}

TEST(CentreFormTest, CentresAndGoesNegativeForAFormLargerThanTheScreen) {
    // Half of the space left over, and not rounded: (15360 - 3375) / 2 = 5992.5 and (11520 - 2295)
    // / 2 = 4612.5. A form wider than the screen sticks out equally on both sides: (1000 - 3000) /
    // 2 = -1000.
    EXPECT_EQ(centredPosition(15360, 11520, 3375, 2295), QPointF(5992.5, 4612.5));
    EXPECT_EQ(centredPosition(1000, 1000, 3000, 1000), QPointF(-1000, 0));
}

// Real playback: whatever the file and whether or not the machine has an audio device, the
// call comes back and nothing reaches the user.
TEST(SoundTest, PlaysOrStaysSilentWithoutComplaint) {
    RecordedMessages messages;
    const QString data = QStringLiteral(STIKORA_TEST_DATA) + QStringLiteral("/props/");
    // The good file comes twice in a row, so the second call may arrive while the first sound is
    // still playing.
    for (const QString &path :
         {QString(), data + QStringLiteral("missing.wav"), data + QStringLiteral("not-a-wave.wav"),
          data + QStringLiteral("beep.wav"), data + QStringLiteral("beep.wav")}) {
        SCOPED_TRACE(path.toStdString());
        playSoundAsync(path);
        // Playback does not block, so an error may arrive later through the event loop; this gives
        // it a chance to show up among the recorded messages.
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(messages.calls.empty());
}

TEST(StandardTexts, TimeOfDayDropsTheZone) {
    // In these formats t stands for the time zone. It goes together with the space or brackets
    // around it: "H:mm:ss (t)" becomes "H:mm:ss". Letters inside quotes are literal text, so the t
    // of 'at' must stay.
    const std::pair<const char *, const char *> cases[] = {
        {"h:mm:ss AP t", "h:mm:ss AP"},
        {"HH:mm:ss t", "HH:mm:ss"},
        {"H:mm:ss (t)", "H:mm:ss"},
        {"t HH:mm", "HH:mm"},
        {"HH 'o''clock' mm 'at' ss", "HH 'o''clock' mm 'at' ss"},
    };
    for (const auto &[format, wanted] : cases)
        EXPECT_EQ(withoutTimeZoneField(format), wanted) << format;

    // Minutes and seconds below ten show whether the leading zeros are kept. The hour is left out
    // of the common check because a locale may write it as 5 or as 17.
    const QTime time(17, 5, 9);
    for (const QLocale &locale :
         {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
          QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::Spanish, QLocale::Spain)}) {
        const QString text = standardTimeText(time, locale);
        SCOPED_TRACE(text.toStdString());
        EXPECT_TRUE(text.contains(QStringLiteral("05")) && text.contains(QStringLiteral("09")));
        EXPECT_FALSE(text.contains(QStringLiteral("UTC")) || text.contains(u'('));
    }
    EXPECT_EQ(standardTimeText(time, QLocale(QLocale::English, QLocale::UnitedStates)),
              QStringLiteral("5:05:09 PM"));
    // A day above 12 cannot be mistaken for a month, so the order of the fields is really tested,
    // along with the four-digit year.
    EXPECT_EQ(
        standardDateText(QDate(2026, 12, 22), QLocale(QLocale::English, QLocale::UnitedKingdom)),
        QStringLiteral("22/12/2026"));
}

// The real font dialog, confirmed as it opened: a font the system lacks keeps its name, a
// size between whole points its size, and the colour button's choice is the text colour.
TEST(FontDialogTest, ConfirmedUnchangedKeepsNameAndSize) {
    // Takes away any driver that would answer in place of the dialog, so that the real box opens.
    CommonDialog::setDriver(nullptr);
    CommonDialog cmd;
    cmd.FontName = QStringLiteral("MS Sans Serif");
    cmd.FontSize = 8.5f;
    cmd.FontBold = true;
    // Red stands in the low byte here, so this is pure red and not blue.
    cmd.Color = 0x0000FF;
    cmd.Flags = 257;
    // ShowFont blocks until its box is closed, so the second function works on the box while the
    // first is still waiting. The result tells whether a box came up at all.
    const bool seen = runWhileModal(
        [&] { EXPECT_TRUE(cmd.ShowFont()); },
        [](QWidget &box) {
            EXPECT_NE(box.findChild<QPushButton *>(QStringLiteral("fontColour")), nullptr);
            static_cast<QDialog *>(&box)->accept();
        });
    // Without a dialog the checks below would compare cmd with the values just put into it and
    // pass for nothing.
    ASSERT_TRUE(seen) << "the font dialog did not come up";
    EXPECT_EQ(cmd.FontName, QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(cmd.FontSize, 8.5f);
    EXPECT_TRUE(cmd.FontBold);
    EXPECT_EQ(cmd.Color, 0x0000FFu);
}

// Enter in the font dialog confirms the whole box (the embedded dialog alone would close,
// leaving an empty box); it shows the stand-in of a family the system lacks, in the plain
// style, with every list and field named.
TEST(FontDialogTest, EnterConfirmsTheBoxShowingTheStandInWithNamedParts) {
    CommonDialog::setDriver(nullptr);
    // Enter in the family list (which the embedded dialog takes) and in the size field
    // (which it lets through).
    const std::function<QWidget *(QFontDialog &)> fields[] = {
        [](QFontDialog &f) -> QWidget * { return f.findChild<QListView *>(); },
        [](QFontDialog &f) -> QWidget * {
            // The size field is picked out among the edit fields by its accessible name, so this
            // also depends on that name being set.
            for (auto *edit : f.findChildren<QLineEdit *>())
                if (QAccessible::queryAccessibleInterface(edit)->text(QAccessible::Name) ==
                    QStringLiteral("Size"))
                    return edit;
            return nullptr;
        },
    };
    // Enter closes the box, so the two places where it can be pressed need a dialog each.
    for (const auto &field : fields) {
        CommonDialog cmd;
        cmd.FontName = QStringLiteral("MS Sans Serif");
        cmd.FontSize = 10;
        // Copied out while the box is open and compared after it has closed.
        QFont shown;
        const bool seen = runWhileModal(
            [&] { EXPECT_TRUE(cmd.ShowFont()); },
            [&](QWidget &box) {
                auto *fonts = box.findChild<QFontDialog *>();
                ASSERT_NE(fonts, nullptr);
                shown = fonts->currentFont();
                // Hidden lists and fields are passed over, since nobody can reach them; the
                // visible ones need a name that a screen reader can say.
                for (QWidget *w : fonts->findChildren<QWidget *>()) {
                    if (!w->isVisible() ||
                        (!qobject_cast<QListView *>(w) && !qobject_cast<QLineEdit *>(w)))
                        continue;
                    EXPECT_FALSE(
                        QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name).isEmpty())
                        << w->metaObject()->className();
                }
                // The font dialog sits inside the box, which is the dialog the user sees. If it
                // kept the dialog role as well, a screen reader would announce a dialog within a
                // dialog.
                EXPECT_NE(QAccessible::queryAccessibleInterface(fonts)->role(),
                          QAccessible::Dialog);
                QWidget *target = field(*fonts);
                ASSERT_NE(target, nullptr);
                // keyClick delivers the key before it returns, so the next line can already tell
                // whether the box has closed.
                QTest::keyClick(target, Qt::Key_Return);
                // Closing the box here lets ShowFont return false, so the check around it reports
                // the failure and the test does not hang in the modal loop.
                if (box.isVisible())
                    static_cast<QDialog *>(&box)->reject(); // the fault: still open
            });
        ASSERT_TRUE(seen) << "the font dialog did not come up";
        // What is shown and what is kept differ on purpose: the dialog displays a family the
        // system has, while the name handed back stays the one the note asked for.
        EXPECT_TRUE(QFontDatabase::families().contains(shown.family()))
            << shown.family().toStdString();
        EXPECT_FALSE(shown.italic());
        EXPECT_FALSE(shown.bold());
        EXPECT_EQ(cmd.FontName, QStringLiteral("MS Sans Serif")) << "confirmed unchanged";
    }
}

// The note's file in a folder removed since: Save As opens in the nearest folder still
// there, not in the one the note was started in.
TEST(FileDialogTest, AFolderGoneSinceGivesTheNearestOneStillThere) {
    CommonDialog::setDriver(nullptr);
    QTemporaryDir temp;
    CommonDialog cmd;
    // Two folders of this path are missing, so the search for an existing one has to go up more
    // than a single step.
    cmd.FileName = temp.path() + QStringLiteral("/gone/deeper/list.not");
    QString shownFolder;
    // Cancelling must give false; the folder is read from the open dialog just before that.
    const bool seen = runWhileModal([&] { EXPECT_FALSE(cmd.ShowSave()); },
                                    [&](QWidget &box) {
                                        auto *dialog = static_cast<QFileDialog *>(&box);
                                        shownFolder = dialog->directory().absolutePath();
                                        dialog->reject();
                                    });
    ASSERT_TRUE(seen) << "the save dialog did not come up";
    EXPECT_EQ(shownFolder, QDir(temp.path()).absolutePath());
}

TEST(SessionEventsTest, TerminationRequestArrivesInTheEventLoop) {
    // SIGHUP: the terminal the note was started from has closed.
    for (int sig : {SIGTERM, SIGHUP}) {
        // Has to exist before the signal is raised: by default either signal would end the test
        // program.
        SessionEvents events;
        QSignalSpy terminated(&events, &SessionEvents::terminationRequested);
        // Raised twice because a second signal may come before the first has been dealt with. The
        // two may be merged into one, so the last check asks for at least one and not for two.
        std::raise(sig);
        std::raise(sig);
        // raise returns after the handler has run, so a count of 0 shows that nothing was emitted
        // from inside it. A signal handler may do very little; the Qt signal has to wait for the
        // event loop that runs in the next line.
        EXPECT_EQ(terminated.count(), 0) << "the handler only notes the signal";
        ASSERT_TRUE(terminated.wait(5000)) << sig;
        QCoreApplication::processEvents();
        EXPECT_GE(terminated.count(), 1);
    }
}

TEST(SessionEventsTest, AHangupIgnoredAtStartStaysIgnored) {
    // Must come before SessionEvents is made, which has to find the signal already ignored and
    // leave it so. Taking it over would let a note started with nohup end together with its
    // terminal.
    std::signal(SIGHUP, SIG_IGN); // started with nohup
    {
        // The block ends the object before the default handling of the signal is set again below.
        SessionEvents events;
        QSignalSpy terminated(&events, &SessionEvents::terminationRequested);
        std::raise(SIGHUP);
        // Here the wait is meant to run out: 300 ms without the signal is the success.
        EXPECT_FALSE(terminated.wait(300));
    }
    std::signal(SIGHUP, SIG_DFL);
}
TEST(SpokenCaption, WithoutMnemonicMarkerOrShortcutText) {
    // A tab starts the shortcut text, which is cut off. A double ampersand stands for one real
    // character and a single one is dropped, read from the left: in "&&&Copy" the first two give
    // "&" and the third marks the C. A lone one at the very end goes as well.
    const std::pair<const char *, const char *> cases[] = {
        {"Si&ze:", "Size:"},
        {"A&nother\tCtrl+N", "Another"},
        {"Fish && chips", "Fish & chips"},
        {"&&&Copy", "&Copy"},
        {"E&xit&", "Exit"},
        {"OK", "OK"},
    };
    for (const auto &[caption, spoken] : cases) {
        SCOPED_TRACE(caption);
        EXPECT_EQ(spokenCaption(QString::fromUtf8(caption)), QString::fromUtf8(spoken));
    }
}

TEST(MessageIcon, AnErrorBoxSaysItIsAnError) {
    QMessageBox box;
    box.setIcon(QMessageBox::Critical);
    box.setText(QStringLiteral("This is not a Stikora or is corrupted!"));
    describeMessageIcon(box);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&box);
    // The whole list is compared, so a missing graphic, a second one or one without a name fails
    // alike.
    QStringList images;
    for (int i = 0; i < iface->childCount(); ++i)
        if (iface->child(i)->role() == QAccessible::Graphic)
            images << iface->child(i)->text(QAccessible::Name);
    EXPECT_EQ(images, QStringList{QStringLiteral("Error")});
}

} // namespace

// The selection's formats are read from a cursor alone, without an editor.
TEST(SelectionFormat, CommonValueOfTheSelectionOrNullWhenMixed) {
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setForeground(QColor(0x00, 0x00, 0xFF));
    // Four characters: a and b are bold and blue, c and d have no format of their own. Positions
    // lie between characters, so 0 to 2 is "ab" and 1 to 3 is "bc", half of each.
    c.insertText(QStringLiteral("ab"), bold);
    c.insertText(QStringLiteral("cd"), QTextCharFormat());
    const auto select = [&](int from, int to) {
        QTextCursor s(&doc);
        s.setPosition(from);
        s.setPosition(to, QTextCursor::KeepAnchor);
        return s;
    };
    EXPECT_EQ(selectionBold(select(0, 2)), true);
    // The colour comes with blue in the high byte and red in the low one, so Qt's 0000FF reads as
    // FF0000.
    EXPECT_EQ(selectionColor(select(0, 2)), 0xFF0000u);
    EXPECT_EQ(selectionBold(select(2, 4)), false);
    EXPECT_EQ(selectionColor(select(2, 4)), 0u);
    // An optional tells three answers apart: true, false and no common value. Mixed text must not
    // be reported as not bold.
    EXPECT_EQ(selectionBold(select(1, 3)), std::nullopt);
    EXPECT_EQ(selectionColor(select(1, 3)), std::nullopt);
    EXPECT_EQ(selectionBold(select(1, 1)), true); // the format before the caret
    // No family was set on this text, so the answer is the default font of the document and not an
    // empty name.
    EXPECT_EQ(selectionFontName(select(2, 4)), doc.defaultFont().family());
}

// The editor's own clipboard (Ctrl+C, Ctrl+V, drops): pictures and what a browser's HTML
// shows come in and are written with the note; a copy offers HTML and a lone picture too.
namespace {
QByteArray pngOf(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void putOnClipboard(QMimeData *data) {
    // The clipboard takes ownership of the data, so callers create it with new and must not delete
    // it.
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}
} // namespace

TEST(EditorFont, IsLentToTheApplicationOnlyWhileTheEditorIsMade) {
    // Read before the editor exists, so that a font left behind in the application by its
    // constructor would show as a difference.
    const QFont desktop = QApplication::font();
    RichTextBox box;
    EXPECT_EQ(QApplication::font(), desktop);
    // A widget made after the editor must get the desktop font; it would pick up the editor's if
    // that were still set for the application.
    EXPECT_EQ(QWidget().font(), desktop);
    EXPECT_EQ(box.font(), desktop);
    EXPECT_EQ(box.document()->defaultFont().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_DOUBLE_EQ(box.document()->defaultFont().pointSizeF(), 8.5);
}

TEST(EditorClipboard, PicturesComeInWholeShownNoWiderThanTheNote) {
    RecordedMessages messages;
    RichTextBox box;
    // Narrower than the picture, so that it has to be scaled down to be shown.
    box.resize(200, 150);
    box.show();
    const QByteArray png = pngOf(1000, 500);
    auto *data = new QMimeData;
    data->setData(QStringLiteral("image/png"), png);
    putOnClipboard(data);
    box.paste();
    // The picture counts as one character at position 0, and a cursor gives the format of the
    // character before it, hence position 1.
    const QTextCharFormat f = [&] {
        QTextCursor c(box.document());
        c.setPosition(1);
        return c.charFormat();
    }();
    ASSERT_TRUE(f.isImageFormat());
    EXPECT_LE(f.toImageFormat().width(), 200);
    // 1000 by 500 is two to one, and scaling must keep that.
    EXPECT_DOUBLE_EQ(f.toImageFormat().height(), f.toImageFormat().width() / 2);
    const RtfContent saved = readRtf(box.TextRTF());
    ASSERT_EQ(saved.pictures.size(), 1u);
    // Scaling affects the display alone: the saved bytes are the ones pasted, at their full width.
    EXPECT_EQ(saved.pictures[0].bytes, png);
    EXPECT_EQ(saved.pictures[0].width, 1000);

    // Copying the lone picture offers the image with the RTF and the HTML.
    box.selectAll();
    box.copy();
    const QMimeData *copied = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    EXPECT_EQ(copied->data(QStringLiteral("image/png")), png);
    EXPECT_TRUE(copied->hasHtml());
    EXPECT_TRUE(hasRtfMimeData(*copied));

    // One over 16 MB is refused with a message, and nothing changes.
    const QByteArray before = box.TextRTF();
    auto *huge = new QMimeData;
    // One byte more than 16 * 1024 * 1024 = 16777216. The content is no picture at all, so the
    // message about the size shows that the length is enough for the refusal.
    huge->setData(QStringLiteral("image/png"), QByteArray(16 * 1024 * 1024 + 1, 'x'));
    putOnClipboard(huge);
    box.paste();
    ASSERT_EQ(messages.calls.size(), 1u);
    EXPECT_TRUE(messages.calls[0].text.contains(QStringLiteral("16 MB")));
    EXPECT_EQ(box.TextRTF(), before);
}

// A picture file dropped from a file manager comes as its URL: the file goes in as the
// picture; one over 16 MB is refused with a message, and so is nothing else.
TEST(EditorClipboard, PictureFilesDroppedGoInAsPictures) {
    RecordedMessages messages;
    QTemporaryDir dir;
    const QString small = dir.filePath(QStringLiteral("small.png"));
    const QString huge = dir.filePath(QStringLiteral("huge.png"));
    const QByteArray png = pngOf(40, 20);
    {
        QFile f(small);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(png) == png.size());
        QFile g(huge);
        // A real picture stretched past the limit: its beginning is a good PNG, so the size is the
        // reason for the refusal. Both files are closed at the end of the block, before a drop
        // reads them.
        ASSERT_TRUE(g.open(QIODevice::WriteOnly) && g.write(png) == png.size() &&
                    g.resize(16 * 1024 * 1024 + 1));
    }
    RichTextBox box;
    box.resize(200, 150);
    box.show();
    auto drop = [&](const QString &path) {
        // The events hold a pointer to this data and do not own it, so it must live until both
        // have been sent.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        const QPointF at(10, 10);
        // A drop is preceded by a drag entering the widget, as in a real one, and both go to the
        // viewport, where a scrolling editor receives its mouse and drag events.
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box.viewport(), &enter);
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box.viewport(), &dropped);
    };
    drop(small);
    const RtfContent saved = readRtf(box.TextRTF());
    ASSERT_EQ(saved.pictures.size(), 1u);
    EXPECT_EQ(saved.pictures[0].bytes, png);
    EXPECT_TRUE(messages.calls.empty());

    const QByteArray before = box.TextRTF();
    drop(huge);
    ASSERT_EQ(messages.calls.size(), 1u);
    EXPECT_TRUE(messages.calls[0].text.contains(QStringLiteral("16 MB")));
    EXPECT_EQ(box.TextRTF(), before);
}

TEST(EditorClipboard, HtmlFromABrowserIsKeptOnSave) {
    RichTextBox box;
    auto *data = new QMimeData;
    // Each piece of the HTML answers to one word looked for in the RTF below: raised and lowered
    // text, the background colour, the bulleted list, the numbered list and the picture. The
    // picture is held in the HTML itself, so nothing has to be fetched.
    data->setHtml(QStringLiteral("<p>x<sup>2</sup> H<sub>2</sub>O <span style=\"background-color:"
                                 "#ffff00\">marked</span></p><ul><li>one</li><li>two</li></ul>"
                                 "<ol><li>first</li></ol><p><img src=\"data:image/png;base64,") +
                  QString::fromLatin1(pngOf(4, 4).toBase64()) + QStringLiteral("\"></p>"));
    putOnClipboard(data);
    box.setTextRTF(QByteArray());
    box.paste();
    const QByteArray rtf = box.TextRTF();
    for (const char *word :
         {"\\super", "\\sub", "\\highlight", "\\pnlvlblt", "\\pnlvlbody", "\\pict\\pngblip"})
        EXPECT_TRUE(rtf.contains(word)) << word;
    // What was saved shows the same once read again.
    RichTextBox again;
    again.setTextRTF(rtf);
    // Reading and writing again must change nothing; otherwise a note would drift a little further
    // with every save.
    EXPECT_EQ(again.TextRTF(), rtf);
}
