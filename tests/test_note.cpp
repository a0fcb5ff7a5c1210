// The note window: start values, start-up, placement, Blank, the always-on-top band and
// starting another note.
#include "TestSupport.h"

#include "note/NoteOperations.h"
#include "note/NoteState.h"
#include "note/frmMain.h"
#include "platform/editor/RichTextBox.h"
#include "platform/system/Clock.h"
#include "platform/system/Program.h"
#include "platform/window/TopMost.h"
#include "platform/window/Twips.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLockFile>
#include <QRandomGenerator>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// Drives the note window without a user and checks what start-up, placement, Blank, the on-top
// switch and starting another note leave behind. The tests act on the form through its members and
// the free functions that take it, then compare the form with NoteState, a global that holds the
// alarm, size and on-top values beside the window. Message boxes are recorded by the fixture, so a
// test can require silence or one exact text. Placement tests replace the clock's source before
// they draw a place, because the place depends on the current second.
class NoteTest : public ::testing::Test {
  protected:
    NoteFixture note;
    // Members are initialised in the order they are declared, so note must stay above this
    // reference, which is taken from it.
    frmMain &form = note.form();
};

TEST_F(NoteTest, ProcessStartsWithTheDesignNote) {
    EXPECT_FALSE(NoteState.OnTop);
    EXPECT_FALSE(NoteState.AlarmOn);
    // The start value is five null characters, not an empty string; a comparison with "" would
    // fail.
    EXPECT_EQ(NoteState.AlarmTime, QString(5, QChar(0)));
    EXPECT_EQ(NoteState.NoteSize, 0);
    EXPECT_EQ(form.Caption(), QStringLiteral("Stikora"));
    // At 15 twips to the pixel, 3975 / 15 = 265 and 2535 / 15 = 169.
    EXPECT_EQ(form.size(), QSize(265, 169)) << "3975 x 2535 twips of client area";
    EXPECT_EQ(form.rtbBody->geometry(), QRect(0, 0, 265, 169));
    EXPECT_EQ(form.rtbBody->BackColor(), 0xFFFFu);
    EXPECT_EQ(form.rtbBody->TextRTF(), RichTextBox::kDesignContent);
    EXPECT_FALSE(form.tmrAlarm->isActive());
    EXPECT_EQ(form.tmrAlarm->interval(), 1000);
}

TEST_F(NoteTest, CaptionTitleIsEverythingBeforeTheFirstSuffix) {
    // The cut falls at the first space followed by a bracket, so "Meeting (room 5) (09:05)" loses
    // the room as well as the time. Without the space, as in "Tight(09:05)", nothing is cut.
    const std::pair<const char *, const char *> cases[] = {
        {"Shopping (17:30)", "Shopping"}, {"Meeting (room 5) (09:05)", "Meeting"},
        {"No suffix", "No suffix"},       {"", ""},
        {"Tight(09:05)", "Tight(09:05)"},
    };
    for (const auto &[caption, title] : cases)
        EXPECT_EQ(captionTitle(QString::fromUtf8(caption)), QString::fromUtf8(title)) << caption;
    EXPECT_EQ(captionWithAlarm(QStringLiteral("Shopping"), QStringLiteral("17:30")),
              QStringLiteral("Shopping (17:30)"));
}

TEST_F(NoteTest, FormLoadAloneGivesASmallYellowNote) {
    form.Form_Load();
    EXPECT_EQ(form.Caption(), QStringLiteral("Stikora"));
    // The size number is 0 until Form_Load sets it to 2, while the window's pixel size is the same
    // before and after.
    EXPECT_EQ(NoteState.NoteSize, 2);
    EXPECT_EQ(form.size(), QSize(265, 169));
    EXPECT_TRUE(note.messages.calls.empty());
}

TEST_F(NoteTest, FormLoadBesideARunningNoteSaysAnother) {
    QLockFile running(note.tempPath(QStringLiteral("locks/note-1.lock")));
    // The lock object above only stores its path; tryLock creates the file and needs the folder to
    // exist by then. The lock is held until the object leaves scope, so it still stands while
    // Form_Load runs.
    QDir().mkpath(note.tempPath(QStringLiteral("locks")));
    ASSERT_TRUE(running.tryLock(0));
    form.Form_Load();
    EXPECT_EQ(form.Caption(), QStringLiteral("Another Stikora"));
}

TEST_F(NoteTest, FormLoadReadsTheNoteOnTheCommandLine) {
    // The spaces around the path must not keep the file from being found.
    form.commandLine = QStringLiteral("  ") + note.dataPath(QStringLiteral("notes/shopping.not")) +
                       QStringLiteral(" ");
    form.Form_Load();
    EXPECT_EQ(form.Caption(), QStringLiteral("Shopping (17:30)"));
    EXPECT_EQ(form.frameGeometry(), QRect(167, 116, 273, 196));
    EXPECT_EQ(NoteState.NoteSize, 3);
}

TEST_F(NoteTest, FormLoadIgnoresQuotedOrMissingPathsAndReportsOtherExtensions) {
    // The quotes are taken as part of the name, so even a path to an existing note matches no file
    // and is passed over without a message.
    const QString quoted = u'"' + note.dataPath(QStringLiteral("notes/shopping.not")) + u'"';
    for (const QString &line : {quoted, note.tempPath(QStringLiteral("none.not"))}) {
        form.commandLine = line;
        form.Form_Load();
        EXPECT_EQ(form.Caption(), QStringLiteral("Stikora")) << line.toStdString();
        EXPECT_TRUE(note.messages.calls.empty());
    }
    // Unlike the two paths above, this file exists, so its extension is what gets reported.
    const QString text = note.tempPath(QStringLiteral("list.txt"));
    writeFileBytes(text, "milk\r\n");
    form.commandLine = text;
    form.Form_Load();
    ASSERT_EQ(note.messages.calls.size(), 1u);
    EXPECT_EQ(note.messages.calls[0].text, QStringLiteral("This file is not a valid Stikora!"));
}

// A size near 2^31 twips in a small, valid file: the window never gets larger than the
// desktop.
TEST_F(NoteTest, FormLoadBoundsAFilesWindowSizeByTheDesktop) {
    const QString file = note.tempPath(QStringLiteral("huge.not"));
    // 2147483000 is 647 below the largest 32-bit signed integer, so adding even a small frame in
    // twips could overflow. At 15 twips to the pixel it asks for about 143 million pixels a side.
    writeFileBytes(
        file, ";Stikora Sticky Notepad 1.73\r\nHuge\r\n0,0,2147483000,2147483000,65535,2\r\n"
              "#FALSE#\r\n#FALSE#\r\n#FALSE#\r\n#FALSE#,\"\"\r\n12:00\r\n{\\rtf1 x\\par }\r\n");
    form.commandLine = file;
    form.Form_Load();
    EXPECT_TRUE(note.messages.calls.empty());
    EXPECT_EQ(form.Caption(), QStringLiteral("Huge"));
    // The virtual size spans all the screens of the desktop, not just the primary one.
    const QSize desktop = QGuiApplication::primaryScreen()->virtualSize();
    EXPECT_LE(form.frameGeometry().width(), desktop.width());
    EXPECT_LE(form.frameGeometry().height(), desktop.height());
}

// A file name whose bytes are not UTF-8 has no text; opening the nearest text would open
// another file or none, silently.
TEST_F(NoteTest, FormLoadTellsACommandLineThatIsNoText) {
    // The path names a good note, so only the flag on the next line can cause the refusal.
    form.commandLine = note.dataPath(QStringLiteral("notes/shopping.not"));
    form.commandLineIsText = false;
    form.Form_Load();
    ASSERT_EQ(note.messages.calls.size(), 1u);
    EXPECT_EQ(note.messages.calls[0].text,
              QStringLiteral("Cannot open the note file: its name is not UTF-8 text."));
    EXPECT_EQ(note.messages.calls[0].title, QStringLiteral("Load Error"));
    EXPECT_EQ(form.Caption(), QStringLiteral("Stikora"));
    // The byte 0xFF occurs in no valid UTF-8 text. One such argument is enough to fail the whole
    // line, as the three-argument call shows.
    char name[] = "stikora", good[] = "/notes/a.not", bad[] = "/notes/\xff.not";
    char *goodArgs[] = {name, good}, *badArgs[] = {name, good, bad};
    EXPECT_TRUE(commandLineIsText(2, goodArgs));
    EXPECT_FALSE(commandLineIsText(3, badArgs));
}

// The place follows the second of the start and the process: one process draws the same
// place all through a second, and notes started together in one second draw their own.
TEST_F(NoteTest, NotesStartedInTheSameSecondLandInPlacesOfTheirOwn) {
    Clock::setSource([] { return QDateTime(QDate(2026, 12, 22), QTime(10, 11, 12, 100)); });
    PlaceRandomly(form);
    const QPoint first = form.pos();
    // Only the milliseconds differ, 100 against 900, so a second form in the same process must
    // land on the first one's place.
    Clock::setSource([] { return QDateTime(QDate(2026, 12, 22), QTime(10, 11, 12, 900)); });
    frmMain second;
    PlaceRandomly(second);
    EXPECT_EQ(second.pos(), first);
    Clock::setSource([] { return QDateTime(QDate(2026, 12, 22), QTime(10, 11, 13)); });
    PlaceRandomly(second);
    EXPECT_NE(second.pos(), first);

    // Two hundred notes of consecutive process numbers in one second: their first draws
    // (the left edge) at a thousandth's resolution.
    QSet<int> lefts;
    for (qint64 pid = 4000; pid < 4200; ++pid) {
        QRandomGenerator rng(placementSeed(QTime(10, 11, 12), pid));
        lefts.insert(int(rng.generateDouble() * 1000));
    }
    // 200 even draws over 1000 values give about 181 different ones, since some coincide by
    // chance; 160 leaves room for that but fails if neighbouring process numbers give related
    // draws.
    EXPECT_GE(lefts.size(), 160);
}

TEST_F(NoteTest, RandomPlacesStayOnTheScreen) {
    const QRect screen(0, 0, int(screenWidthTwips() / twipsPerPixelX()),
                       int(screenHeightTwips() / twipsPerPixelY()));
    for (int s = 0; s < 200; ++s) {
        // Steps of 431 seconds reach 199 * 431 = 85769, just short of the 86400 in a day, so the
        // 200 times are all different and spread over the whole day.
        Clock::setSource(
            [s] { return QDateTime(QDate(2026, 1, 1), QTime(0, 0).addSecs(s * 431)); });
        PlaceRandomly(form);
        // The lowest place, 1 twip, is less than a pixel: the window stands at pixel 0. The
        // draws depend on the process's number too, so every run meets other places.
        EXPECT_GE(form.Left(), 0.0f) << s;
        EXPECT_GE(form.Top(), 0.0f) << s;
        EXPECT_TRUE(screen.contains(form.frameGeometry())) << s;
    }
}

TEST_F(NoteTest, FormWiderThanTheScreenGetsALeftOfOneOrLess) {
    // With 50 pixels more than the screen's width there is no room left to draw from, and the left
    // edge may fall outside the screen.
    form.resize(int(screenWidthTwips() / twipsPerPixelX()) + 50, 100);
    PlaceRandomly(form);
    EXPECT_LE(form.Left(), 1.0f);
}

TEST_F(NoteTest, BlankResetsTextCaptionColourSizeAndOnTopOnly) {
    // The values set from here on differ from what Blank gives, so both a missed reset and an
    // unwanted one show up below.
    form.CMD.FileName = QStringLiteral("kept.not");
    form.setCaption(QStringLiteral("Title (07:30)"));
    form.rtbBody->setBackColor(0x80FFFF);
    form.rtbBody->setSelText(QStringLiteral("one\r\ntwo\r\nthree"));
    form.Move(1500, 1500, 4500, 3000);
    const QRect geometry = form.frameGeometry();
    NoteState.NoteSize = 4;
    NoteState.OnTop = true;
    NoteState.AlarmOn = true;
    NoteState.AlarmTime = QStringLiteral("07:30");
    NoteState.SizeHeight = 123;
    form.tmrAlarm->start();

    BlankNote(form);

    EXPECT_EQ(form.rtbBody->Text(), QString());
    EXPECT_EQ(form.Caption(), QStringLiteral("Stikora"));
    EXPECT_EQ(form.rtbBody->BackColor(), 0xFFFFu);
    EXPECT_EQ(NoteState.NoteSize, 2);
    EXPECT_FALSE(NoteState.OnTop);
    EXPECT_FALSE(isInTopmostBand(form));
    // Blank sets the size number from 4 back to 2 but does not resize or move the window to match.
    EXPECT_EQ(form.frameGeometry(), geometry);
    // The alarm outlives Blank: its time and running timer stay, although the caption has lost the
    // "(07:30)" suffix.
    EXPECT_TRUE(NoteState.AlarmOn);
    EXPECT_EQ(NoteState.AlarmTime, QStringLiteral("07:30"));
    EXPECT_EQ(NoteState.SizeHeight, 123);
    EXPECT_TRUE(form.tmrAlarm->isActive());
    EXPECT_EQ(form.CMD.FileName, QStringLiteral("kept.not"));
    EXPECT_EQ(form.focusWidget(), form.rtbBody);
}

TEST_F(NoteTest, OnlyACallWithoutSecondArgumentMakesTheNoteTopmost) {
    NoteState.OnTop = true;
    // OnTop is already true here, so it is the second argument alone that keeps the note out of
    // the band.
    SetOnTop(form, true);
    EXPECT_FALSE(isInTopmostBand(form));
    EXPECT_FALSE(form.isVisible()) << "a note never shown is left to its first show";
    SetOnTop(form);
    EXPECT_TRUE(isInTopmostBand(form));
    // The one-argument call follows NoteState.OnTop both ways, so the flag has to be set before
    // the call.
    NoteState.OnTop = false;
    SetOnTop(form);
    EXPECT_FALSE(isInTopmostBand(form));
    EXPECT_EQ(form.focusWidget(), form.rtbBody);
}

TEST_F(NoteTest, AnotherStartsTheProgramFileWithoutArgumentsFromAFolderWithSpaces) {
    // A shell would split this name at the spaces and act on the semicolon, the $(true) and the
    // ampersand; the start succeeds only if the path is passed on whole.
    const QString folder = note.tempPath("my notes; $(true) & co");
    QDir().mkpath(folder);
    const QString program = folder + "/stikora";
    writeFileBytes(program, "#!/bin/sh\necho \"$#:$*\" > \"$(dirname \"$0\")/started\"\n");
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setProgramExecutablePath(program);

    LaunchAnother();

    EXPECT_TRUE(note.messages.calls.empty());
    const QString marker = folder + "/started";
    // The started program runs on its own, and the shell creates the marker before echo fills it,
    // so the wait is for content and not just for the file.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !readFileBytes(marker).isEmpty(); }, 5000));
    EXPECT_EQ(readFileBytes(marker), "0:\n");
}

TEST_F(NoteTest, AnotherThatCannotStartNamesTheProgramFileAndChangesNothing) {
    form.rtbBody->setSelText("stay");
    form.setCaption("Mine");
    form.CMD.FileName = note.tempPath("mine.not");
    // The folder "moved away" is never created, so there is no program to start.
    const QString program = note.tempPath("moved away/stikora");
    setProgramExecutablePath(program);

    LaunchAnother();

    ASSERT_EQ(note.messages.calls.size(), 1u);
    EXPECT_TRUE(note.messages.calls[0].text.contains(QDir::toNativeSeparators(program)))
        << note.messages.calls[0].text.toStdString();
    EXPECT_EQ(note.messages.calls[0].title, "Stikora32");
    EXPECT_EQ(form.rtbBody->Text(), "stay");
    EXPECT_EQ(form.Caption(), "Mine");
    EXPECT_EQ(form.CMD.FileName, note.tempPath("mine.not"));
}
} // namespace
