// The note file through the note window: what LoadNote and SaveNote write and read on good
// and damaged files.
#include "TestSupport.h"

#include "files/NoteFile.h"
#include "note/NoteFileCommands.h"
#include "note/NoteOperations.h"
#include "note/NoteState.h"
#include "note/frmMain.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/window/TopMost.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// Drives LoadNote, BlankNote and noteFileBytes against a real note window and checks what a note
// file does to it. A test sets up the form and the global NoteState, loads a fixture from notes/
// or a file written to the temporary folder, then compares caption, frame, text, state and the
// recorded message boxes. A note is spread over the window and NoteState, so both are filled
// before bytes are taken and both are looked at after a load. Good files, damaged ones and paths
// that are turned away before reading have tests of their own.
const QString kCorrupted = QStringLiteral("This is not a Stikora or is corrupted!");

class NoteFileTest : public ::testing::Test {
  protected:
    NoteFixture note;
    // Has to stay below note: members are initialised in the order they are declared, and this
    // reference is taken from note.
    frmMain &form = note.form();
    QString data(const QString &name) { return note.dataPath(QStringLiteral("notes/") + name); }
    // Copies a fixture into the temporary folder (so its name can be changed).
    QString copyOf(const QString &name, const QString &as) {
        const QString path = note.tempPath(as);
        writeFileBytes(path, readFileBytes(data(name)));
        return path;
    }
};

TEST_F(NoteFileTest, WriterReproducesTheWorkedExample) {
    form.setCaption(QStringLiteral("Shopping (17:30)"));
    // Left, top, width and height in twips; at 15 to a pixel this is the frame 167, 116, 273 by
    // 196 that the reading test expects back.
    form.Move(2505, 1740, 4095, 2940);
    form.rtbBody->setBackColor(8454143);
    NoteState.NoteSize = 3;
    NoteState.OnTop = true;
    NoteState.AlarmOn = true;
    NoteState.AlarmWave = QStringLiteral("C:\\SOUNDS\\BELL.WAV");
    NoteState.AlarmTime = QStringLiteral("17:30");
    form.rtbBody->setSelText(QStringLiteral("Milk"));

    // The whole file is compared byte for byte, so a change in field order, quoting, line ends or
    // the RTF of the body shows here.
    EXPECT_EQ(noteFileBytes(form), readFileBytes(data(QStringLiteral("shopping.not"))));
}

TEST_F(NoteFileTest, FreshNoteWritesEmptyWaveAndFiveZeroBytes) {
    form.rtbBody->setSelText(QStringLiteral("x"));
    // Lines end in CR LF. Splitting at LF leaves the CR on the pieces, which is why the expected
    // lines carry it.
    const QList<QByteArray> lines = noteFileBytes(form).split('\n');
    // Stops the test at once, because the indexes below would run past the end of a shorter list.
    ASSERT_GE(lines.size(), 9);
    EXPECT_EQ(lines[6], QByteArray("#FALSE#,\"\"\r"));
    // The length 6 is given because QByteArray would otherwise end the literal at its first zero
    // byte and compare with an empty array.
    EXPECT_EQ(lines[7], QByteArray("\0\0\0\0\0\r", 6));
}

TEST_F(NoteFileTest, ReadsTheWorkedExample) {
    LoadNote(form, data(QStringLiteral("shopping.not")));

    EXPECT_TRUE(note.messages.calls.empty());
    EXPECT_EQ(form.Caption(), QStringLiteral("Shopping (17:30)"));
    EXPECT_EQ(form.frameGeometry(), QRect(167, 116, 273, 196));
    EXPECT_EQ(form.rtbBody->BackColor(), 8454143u);
    EXPECT_EQ(NoteState.NoteSize, 3);
    EXPECT_FALSE(NoteState.SizeMinimised);
    EXPECT_FALSE(NoteState.SizeMaximised);
    EXPECT_TRUE(NoteState.OnTop);
    EXPECT_FALSE(isInTopmostBand(form)) << "the next activation applies OnTop, not the reader";
    EXPECT_TRUE(NoteState.AlarmOn);
    EXPECT_EQ(NoteState.AlarmWave, QStringLiteral("C:\\SOUNDS\\BELL.WAV"));
    EXPECT_EQ(NoteState.AlarmTime, QStringLiteral("17:30"));
    EXPECT_FALSE(form.tmrAlarm->isActive()) << "a loaded alarm rings only once re-armed";
    EXPECT_EQ(form.rtbBody->Text(), QStringLiteral("Milk"));
    EXPECT_EQ(form.rtbBody->SelStart(), 4) << "caret at the end of the text";
    EXPECT_EQ(form.CMD.FileName, data(QStringLiteral("shopping.not")));
}

// A note on the screen that opens an always-on-top file (through the Open dialog, after which
// no activation of the note comes) is on top at once; one that opens a plain file leaves the
// band.
TEST_F(NoteFileTest, ANoteOnTheScreenTakesTheOpenedFilesOnTopAtOnce) {
    form.show();
    // The order matters: the first round puts the note into the topmost band, so the second has
    // something to take it out of.
    for (const bool onTop : {true, false}) {
        SCOPED_TRACE(onTop);
        QByteArray bytes = readFileBytes(data(QStringLiteral("shopping.not")));
        // OnTop stands on the line before the alarm flag, which is followed by a comma and the
        // wave. Matching across both lines changes OnTop alone and leaves AlarmOn true.
        if (!onTop) bytes.replace("#TRUE#\r\n#TRUE#,", "#FALSE#\r\n#TRUE#,");
        const QString path = note.tempPath(QStringLiteral("open.not"));
        writeFileBytes(path, bytes);
        // Queues the answer to the Open dialog that LoadNote shows when it is given no path: this
        // file is picked and confirmed.
        note.dialogs.push([path](CommonDialog &d) {
            d.FileName = path;
            return true;
        });
        LoadNote(form);
        EXPECT_EQ(NoteState.OnTop, onTop);
        EXPECT_EQ(isInTopmostBand(form), onTop);
    }
}

TEST_F(NoteFileTest, SaveAndLoadKeepCaptionsWavePathsAndFormats) {
    // Commas and quotes also separate and enclose the fields of the file, so this caption shows
    // whether the reader finds where the field really ends.
    form.setCaption(QStringLiteral("Comma, \"quotes\" and ( brackets"));
    NoteState.AlarmWave = QStringLiteral("/sounds/a,b.wav");
    form.rtbBody->setSelText(QStringLiteral("plain "));
    // Nothing is selected here, so bold applies to the text inserted next and the body ends in one
    // bold word.
    form.rtbBody->setSelBold(true);
    form.rtbBody->setSelText(QStringLiteral("bold"));
    const QByteArray bytes = noteFileBytes(form);
    const QString path = note.tempPath(QStringLiteral("round.not"));
    writeFileBytes(path, bytes);

    BlankNote(form);
    // Emptied by hand so that the check below can pass on nothing but the value read from the
    // file.
    NoteState.AlarmWave.clear();
    LoadNote(form, path);

    EXPECT_TRUE(note.messages.calls.empty());
    EXPECT_EQ(form.Caption(), QStringLiteral("Comma, \"quotes\" and ( brackets"));
    EXPECT_EQ(NoteState.AlarmWave, QStringLiteral("/sounds/a,b.wav"));
    EXPECT_EQ(form.rtbBody->Text(), QStringLiteral("plain bold"));
    // Text() says nothing about formats. Writing the loaded note again and getting the same bytes
    // shows that the bold run came back too.
    EXPECT_EQ(noteFileBytes(form), bytes);
}

TEST_F(NoteFileTest, AcceptsWordsAsBooleansAndSkipsTheWaveAfterThem) {
    // A marker value: when the alarm flag is written as a word the reader does not take over the
    // wave after it, so this must survive the load.
    NoteState.AlarmWave = QStringLiteral("kept.wav");
    LoadNote(form, data(QStringLiteral("words-and-commas.not")));

    EXPECT_TRUE(note.messages.calls.empty());
    EXPECT_EQ(form.Caption(), QStringLiteral("A, \"quoted\" caption"));
    // Integer division drops the remaining twip: 2506 / 15 gives pixel 167.
    EXPECT_EQ(form.frameGeometry().x(), 2506 / 15) << "2505.5 rounds to the even 2506";
    EXPECT_TRUE(NoteState.OnTop);
    EXPECT_TRUE(NoteState.AlarmOn);
    EXPECT_EQ(NoteState.AlarmWave, QStringLiteral("kept.wav"));
    EXPECT_EQ(NoteState.AlarmTime, QStringLiteral("07:30"));
    EXPECT_EQ(form.rtbBody->Text(), QStringLiteral("Milk"));
}

TEST_F(NoteFileTest, GeometryBeyond16BitsLoads) {
    // A note saved on the right half of a 4K screen lies beyond 32,767 twips.
    const QString path = data(QStringLiteral("right-half-of-4k.not"));
    // The record is checked on its own first, since LoadNote shifts the window into view and its
    // frame then no longer tells what was stored. 52500 twips are 3500 pixels.
    EXPECT_EQ(readNoteFile(path).record.left, 52500.0);
    LoadNote(form, path);
    EXPECT_TRUE(note.messages.calls.empty());
    // No screen is there now: the note comes into view on the nearest one.
    EXPECT_TRUE(QGuiApplication::primaryScreen()->geometry().contains(form.frameGeometry()));
}

TEST_F(NoteFileTest, EndsAfterAlarmTimeWithEmptyText) {
    // A file may stop right after the alarm time, and the missing body then means empty text. One
    // that stops before the alarm time counts as corrupted, as the damaged cases show.
    LoadNote(form, data(QStringLiteral("ends-after-alarmtime.not")));
    EXPECT_TRUE(note.messages.calls.empty());
    EXPECT_EQ(form.Caption(), QStringLiteral("Shopping (17:30)"));
    EXPECT_EQ(form.rtbBody->Text(), QString());
}

TEST_F(NoteFileTest, BodyThatIsNotRtfLoadsAsPlainText) {
    LoadNote(form, data(QStringLiteral("plain-text-body.not")));
    EXPECT_TRUE(note.messages.calls.empty());
    // A body that is not RTF is taken as it stands, with the CR LF between its lines, and is not
    // treated as damage.
    EXPECT_EQ(form.rtbBody->Text(), QStringLiteral("just text\r\nsecond line"));
}

struct DamagedCase {
    const char *file;
    bool geometryRead; // the failure comes after the window was moved
};

// GoogleTest finds this through the namespace of the type and prints the file name of a failing
// case; without it the struct would appear as raw bytes.
void PrintTo(const DamagedCase &c, std::ostream *os) {
    *os << c.file;
}

class DamagedNoteFile : public NoteFileTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedNoteFile, EndsInTheMessageAndABlankNoteKeepingWhatBlankKeeps) {
    const QString path = data(QString::fromLatin1(GetParam().file));
    // Puts the window somewhere else than the geometry in the fixtures (1500 / 15 = 100 pixels),
    // so that the frame afterwards tells whether the file moved it.
    form.Move(1500, 1500, 3000, 2000);
    const QRect before = form.frameGeometry();
    form.rtbBody->setSelText(QStringLiteral("old text"));
    NoteState.AlarmTime = QStringLiteral("08:15");

    LoadNote(form, path);

    ASSERT_EQ(note.messages.calls.size(), 1u);
    EXPECT_EQ(note.messages.calls[0].text, kCorrupted);
    EXPECT_EQ(note.messages.calls[0].title, QStringLiteral("Load Error"));
    EXPECT_EQ(note.messages.calls[0].style, vbOKOnly | vbCritical);
    EXPECT_EQ(form.Caption(), QStringLiteral("Stikora"));
    EXPECT_EQ(form.rtbBody->Text(), QString());
    EXPECT_EQ(form.rtbBody->BackColor(), 0xFFFFu);
    EXPECT_EQ(NoteState.NoteSize, 2);
    EXPECT_FALSE(NoteState.OnTop);
    EXPECT_EQ(form.CMD.FileName, path) << "the failed file stays the current file";
    // The window is moved before the later fields are known to be good, and a failure in one of
    // those does not move it back.
    if (GetParam().geometryRead)
        EXPECT_EQ(form.frameGeometry(), QRect(167, 116, 273, 196));
    else
        EXPECT_EQ(form.frameGeometry(), before);
}

// A NoteSize of 256 is refused after the move; a geometry that is not a number or does not fit in
// 32 bits is refused before it.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedNoteFile,
                         ::testing::Values(DamagedCase{"empty.not", false},
                                           DamagedCase{"header-only.not", false},
                                           DamagedCase{"notesize-256.not", true},
                                           DamagedCase{"geometry-not-a-number.not", false},
                                           DamagedCase{"geometry-beyond-32-bits.not", false},
                                           DamagedCase{"ends-before-alarmtime.not", true}),
                         [](const auto &info) {
                             // GoogleTest allows letters, digits and underscores in these names,
                             // so the extension and the hyphens go: notesize-256.not becomes
                             // notesize256.
                             QString name =
                                 QString::fromLatin1(info.param.file).section(u'.', 0, 0);
                             name.remove(u'-');
                             return name.toStdString();
                         });

TEST_F(NoteFileTest, ReadKeepsAlarmFieldsReadBeforeAFailure) {
    const QString path =
        copyOf(QStringLiteral("ends-before-alarmtime.not"), QStringLiteral("x.not"));
    LoadNote(form, path);
    // The alarm flag and wave come before the missing alarm time. They are in NoteState by the
    // time the reader fails, and blanking the note does not undo them.
    EXPECT_TRUE(NoteState.AlarmOn);
    EXPECT_EQ(NoteState.AlarmWave, QStringLiteral("C:\\SOUNDS\\BELL.WAV"));
}

TEST_F(NoteFileTest, UpperCaseExtensionIsNotANoteFile) {
    // The content is a good note, so the name alone causes the refusal: the extension is compared
    // with regard to case.
    const QString path = copyOf(QStringLiteral("shopping.not"), QStringLiteral("SHOPPING.NOT"));
    form.rtbBody->setSelText(QStringLiteral("unchanged"));
    LoadNote(form, path);
    ASSERT_EQ(note.messages.calls.size(), 1u);
    EXPECT_EQ(note.messages.calls[0].text, QStringLiteral("This file is not a valid Stikora!"));
    EXPECT_EQ(note.messages.calls[0].title, QStringLiteral("Load Error"));
    EXPECT_EQ(note.messages.calls[0].style, vbOKOnly | vbCritical);
    // A wrong name, unlike damaged content, does not blank the note.
    EXPECT_EQ(form.rtbBody->Text(), QStringLiteral("unchanged"));
    EXPECT_EQ(form.CMD.FileName, path);
}

TEST_F(NoteFileTest, MissingDirectoryAndHiddenFilesLoadNothingSilently) {
    // The folder has the right extension and the hidden file has good content, so neither is
    // turned away for its extension or for damage.
    QDir(note.temp.path()).mkdir(QStringLiteral("folder.not"));
    const QString hidden = copyOf(QStringLiteral("shopping.not"), QStringLiteral(".hidden.not"));
    for (const QString &path : {note.tempPath(QStringLiteral("missing.not")),
                                note.tempPath(QStringLiteral("folder.not")), hidden, QString()}) {
        SCOPED_TRACE(path.toStdString());
        LoadNote(form, path);
        EXPECT_TRUE(note.messages.calls.empty());
        EXPECT_EQ(form.Caption(), QStringLiteral("Stikora"));
        // The path becomes the current file although nothing was loaded from it.
        EXPECT_EQ(form.CMD.FileName, path);
    }
}

TEST_F(NoteFileTest, WildcardThatMatchesAFileFailsAtOpening) {
    // Gives the pattern below a file to match. The existence check accepts wildcards, so the load
    // goes on and fails when a file literally named shop*.not is to be opened, with a message
    // where a missing file gives none.
    copyOf(QStringLiteral("shopping.not"), QStringLiteral("shopping.not"));
    LoadNote(form, note.tempPath(QStringLiteral("shop*.not")));
    ASSERT_EQ(note.messages.calls.size(), 1u);
    EXPECT_EQ(note.messages.calls[0].text, kCorrupted);
}
} // namespace
