// The groups that the Properties dialog carries over: the appearance through the colour and
// font dialogs, the size presets, the wave file.
#include "PropertiesTestSupport.h"
#include "QtPrinters.h"
#include "note/NoteRecovery.h"
#include "platform/window/WindowFrame.h"

#include <QScreen>

namespace {
// Follows changes from the dialog's sample and options to the note's text, its window and
// NoteState. The colour, font and file dialogs are answered from a queue in note.dialogs: push
// edits the CommonDialog and returns whether it is confirmed, while cancel and confirmFile queue
// ready answers. Answers are taken in order and must be queued before the click that needs them;
// note.dialogs.calls records each dialog opened. The change flags live on in
// frmProperties::instance(), so one showing can affect the next.
TEST_F(PropertiesTest, CancelledColourIsCarriedByTheNextOkWithTheSampleOfThatShowing) {
    selectMixedBold();
    note.dialogs.push([](CommonDialog &d) {
        d.Color = 0x0000FF;
        return true;
    });
    showWith([](frmProperties &d) {
        d.cmdBackColour->click();
        EXPECT_EQ(d.txtSample->BackColor(), 0x0000FFu);
        EXPECT_TRUE(d.AppearanceChanged && d.cmdApply->isEnabled());
        d.cmdCancel->click();
    });
    // Colours hold red in the lowest byte, so 0xFFFF is red and green together, the yellow of the
    // note, and 0x0000FF is red.
    EXPECT_EQ(form.rtbBody->BackColor(), 0xFFFFu);
    // Cancel closes the dialog without clearing the flag, so the next OK that applies anything
    // runs the appearance group too.
    EXPECT_TRUE(frmProperties::instance().AppearanceChanged);
    ASSERT_EQ(note.dialogs.calls.size(), 1u);
    EXPECT_EQ(note.dialogs.calls[0].kind, CommonDialogDriver::Kind::Color);

    showWith([](frmProperties &d) {
        EXPECT_EQ(d.txtSample->BackColor(), 0xFFFFu) << "loaded afresh from the note";
        d.txtTitle->setText(QStringLiteral("Later"));
        d.cmdOK->click();
    });
    // The group ran with the sample loaded in this showing, so the note keeps its yellow and not
    // the cancelled red. The run still shows in the text: the sample has a single value for bold,
    // which replaces the mixed one.
    EXPECT_FALSE(frmProperties::instance().AppearanceChanged);
    EXPECT_EQ(form.rtbBody->BackColor(), 0xFFFFu);
    EXPECT_FALSE(firstLetterBold()) << "the mixed selection became plain";
}

TEST_F(PropertiesTest, TextPropertiesSeedTheFontDialogAndApplyCarriesThemOver) {
    RichTextBox &rtb = *form.rtbBody;
    rtb.setPlainText(QStringLiteral("word"));
    rtb.setSelStart(0);
    rtb.setSelLength(4);
    rtb.setSelColor(0x008000);
    rtb.setSelFontName(QStringLiteral("Courier"));
    rtb.setSelFontSize(12);
    CommonDialog seen;
    note.dialogs.push([&seen](CommonDialog &d) {
        // Copied before the edits below, so "seen" holds what the dialog was opened with and not
        // what was chosen.
        seen = d;
        d.Color = 0x0000FF;
        d.FontBold = true;
        d.FontUnderline = true;
        d.FontName = QStringLiteral("Serif");
        d.FontSize = 14;
        return true;
    });
    note.dialogs.cancel(); // the second time: cancelled, the sample stays
    showWith([](frmProperties &d) {
        EXPECT_EQ(d.txtSample->ForeColor(), 0x008000u);
        EXPECT_EQ(d.txtSample->FontName(), QStringLiteral("Courier"));
        // The first click takes the pushed answer, the second the cancelled one, and red must
        // survive the second.
        d.cmdForeColour->click();
        d.cmdForeColour->click();
        EXPECT_EQ(d.txtSample->ForeColor(), 0x0000FFu);
        EXPECT_TRUE(d.txtSample->FontBold() && d.txtSample->FontUnderline());
        d.cmdOK->click();
    });
    EXPECT_EQ(seen.Flags, 257);
    EXPECT_EQ(seen.Color, 0x008000u);
    EXPECT_EQ(seen.FontName, QStringLiteral("Courier"));
    EXPECT_EQ(seen.FontSize, 12.0f);
    EXPECT_FALSE(seen.FontBold);
    ASSERT_EQ(note.dialogs.calls.size(), 2u);
    EXPECT_EQ(note.dialogs.calls[0].kind, CommonDialogDriver::Kind::Font);
    EXPECT_EQ(rtb.SelColor(), 0x0000FFu);
    EXPECT_EQ(rtb.SelBold(), true);
    EXPECT_EQ(rtb.SelUnderline(), true);
    EXPECT_EQ(rtb.SelItalic(), false);
    // Name and size come back as optionals that are empty over mixed text, so equality also shows
    // that the whole word took the new font.
    EXPECT_EQ(rtb.SelFontName(), QStringLiteral("Serif"));
    EXPECT_EQ(rtb.SelFontSize(), 14.0f);
}

TEST_F(PropertiesTest, BlackOrMixedSelectionsLoadTheDefaultsAndMixedFontsStay) {
    RichTextBox &rtb = *form.rtbBody;
    // Emptied first, so that the four letters inserted below are the whole text and the selection
    // of length 4 covers both fonts.
    rtb.setPlainText(QString());
    QTextCursor c(rtb.document());
    QTextCharFormat courier, serif;
    courier.setFontFamilies(QStringList{QStringLiteral("Courier")});
    courier.setFontPointSize(10);
    serif.setFontFamilies(QStringList{QStringLiteral("Serif")});
    serif.setFontPointSize(20);
    c.insertText(QStringLiteral("ab"), courier);
    c.insertText(QStringLiteral("cd"), serif);
    rtb.setSelStart(0);
    rtb.setSelLength(4);
    note.dialogs.push([](CommonDialog &d) {
        d.FontName = QStringLiteral("Monospace");
        d.FontSize = 30;
        return true;
    });
    showWith([](frmProperties &d) {
        EXPECT_EQ(d.txtSample->ForeColor(), kWindowTextColour) << "black text shows the default";
        // Two fonts in one selection give no single name to load, so the sample falls back to the
        // dialog's own font.
        EXPECT_EQ(d.txtSample->FontName(), d.window->font().family());
        d.cmdForeColour->click();
        d.cmdOK->click();
    });
    // Still empty after OK: "ab" in Courier 10 and "cd" in Serif 20 stay apart, although Monospace
    // 30 was confirmed in the font dialog.
    EXPECT_FALSE(rtb.SelFontName().has_value());
    EXPECT_FALSE(rtb.SelFontSize().has_value());
}

// A dark desktop palette: near-white text on dark fields, restored at the end of the test.
struct DarkDesktop {
    // Saved before the constructor's body replaces the palette. The destructor puts it back even
    // when an ASSERT leaves the test early, so later tests do not run on the dark desktop.
    const QPalette desktop = QApplication::palette();
    DarkDesktop() {
        QPalette dark = desktop;
        dark.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
        dark.setColor(QPalette::Base, QColor(0x24, 0x24, 0x24));
        QApplication::setPalette(dark);
    }
    ~DarkDesktop() { QApplication::setPalette(desktop); }
};

TEST_F(PropertiesTest, OnADarkDesktopTheDefaultTextIsBlackInTheNoteTheSampleAndTheFontDialog) {
    const DarkDesktop dark;
    RichTextBox &rtb = *form.rtbBody;
    // The note was built before the palette changed, and its body must not take over the new
    // near-white text or dark field.
    EXPECT_EQ(rtb.palette().color(QPalette::Text), QColor(Qt::black));
    EXPECT_EQ(rtb.palette().color(QPalette::Base), QColor(Qt::yellow));
    rtb.setSelText(QStringLiteral("plain"));
    rtb.setSelStart(0);
    rtb.setSelLength(5);
    note.dialogs.push([](CommonDialog &d) {
        // Checked inside the answer, the one moment at which the values given to the font dialog
        // can be seen. Returning true without an edit sends those same values back through OK.
        EXPECT_EQ(colorOnNote(d.Color), QColor(Qt::black)) << "the colour the font dialog shows";
        return true; // confirmed as shown
    });
    showWith([](frmProperties &d) {
        EXPECT_EQ(d.txtSample->palette().color(QPalette::Text), QColor(Qt::black));
        EXPECT_EQ(d.window->palette().color(QPalette::Base), QColor(0x24, 0x24, 0x24))
            << "the dialog keeps the desktop's palette";
        d.cmdForeColour->click();
        d.cmdOK->click();
    });
    EXPECT_EQ(rtb.SelColor(), 0u) << "black, not the desktop's text colour";
}

TEST_F(PropertiesTest, SizeGroupMinimisesOrTakesTheLastPresetChosen) {
    // Values that no preset is expected to give, so finding them unchanged shows that minimising
    // does not touch the stored size.
    NoteState.SizeHeight = 111;
    NoteState.SizeWidth = 222;
    showWith([](frmProperties &d) {
        d.optNoteSize[0]->setChecked(true);
        d.cmdApply->click();
    });
    EXPECT_EQ(form.WindowState(), frmMain::vbMinimized);
    EXPECT_EQ(NoteState.SizeHeight, 111);
    EXPECT_EQ(NoteState.SizeWidth, 222);
    EXPECT_TRUE(NoteState.SizeMinimised);

    showWith([](frmProperties &d) {
        EXPECT_TRUE(d.optNoteSize[0]->isChecked());
        // Each choice writes NoteState at once, so passing through Maximised on the way to Small
        // must leave no flag behind, and the minimised flag from the first showing must go as
        // well.
        d.optNoteSize[3]->setChecked(true);
        d.optNoteSize[5]->setChecked(true);
        d.optNoteSize[2]->setChecked(true);
        d.cmdOK->click();
    });
    const SizePreset small = sizePreset(2, screenHeightTwips(), screenWidthTwips());
    EXPECT_FALSE(NoteState.SizeMinimised || NoteState.SizeMaximised);
    EXPECT_EQ(NoteState.NoteSize, 2);
    EXPECT_EQ(form.WindowState(), frmMain::vbNormal);
    EXPECT_NEAR(form.Height(), float(small.height), 15);
    EXPECT_NEAR(form.Width(), float(small.width), 15);
}

// A preset keeps the note's left and top while the frame fits the work area there; a note near
// the lower right moves in just as far as the larger frame would reach out.
TEST_F(PropertiesTest, APresetThatWouldLeaveTheWorkAreaMovesTheFrameInJustEnough) {
    form.show();
    const QRect area = form.screen()->availableGeometry();
    struct Case {
        QPoint at;
        int preset;
    };
    // The first place has room to the right and below. The second is close to both the right and
    // the lower edge, the third only towards the right, so there the top must stay at 30.
    for (const Case c : {Case{{10, 20}, 1}, Case{{area.right() - 100, area.bottom() - 80}, 4},
                         Case{{area.right() - 600, 30}, 3}}) {
        SCOPED_TRACE(c.preset);
        form.move(c.at);
        showWith([&c](frmProperties &d) {
            d.optNoteSize[c.preset]->setChecked(true);
            d.cmdOK->click();
        });
        // The frame as the note keeps it (offscreen, no manager reports the margins).
        const QRect outer = normalOuterGeometry(form);
        EXPECT_TRUE(area.contains(outer))
            << outer.x() << "," << outer.y() << " " << outer.width() << "x" << outer.height();
        // Moved in only on the side where it reached out.
        EXPECT_EQ(outer.x(), std::min(c.at.x(), area.right() + 1 - outer.width()));
        // bottom() is the last row inside the area, so bottom() + 1 - height is the lowest top
        // that still fits. With rows 0 to 599 and a frame 400 high that is 600 - 400 = 200; a note
        // already above it keeps its place.
        EXPECT_EQ(outer.y(), std::min(c.at.y(), area.bottom() + 1 - outer.height()));
    }
}

TEST_F(PropertiesTest, WaveBoxAsksOnceAndKeepsTheChoiceThroughCancel) {
    const QString wave = note.tempPath(QStringLiteral("ring.wav"));
    writeFileBytes(wave, "RIFF");
    note.dialogs.confirmFile(wave);
    showWith([](frmProperties &d) {
        d.Tabs->setSelectedIndex(3);
        // Checking the box asks for a file only while AlarmWave is empty. The first check takes
        // the queued file, unchecking does not clear it, and so the second check has nothing to
        // ask.
        d.chkWave->setChecked(true);
        d.chkWave->setChecked(false);
        d.chkWave->setChecked(true); // a wave is chosen: no dialog
        d.cmdCancel->click();
    });
    ASSERT_EQ(note.dialogs.calls.size(), 1u);
    const DialogCall &call = note.dialogs.calls[0];
    EXPECT_EQ(call.kind, CommonDialogDriver::Kind::Open);
    EXPECT_EQ(call.dialogTitle, QStringLiteral("Select Alarm Sound"));
    EXPECT_EQ(call.defaultExt, QStringLiteral("*.wav"));
    EXPECT_EQ(call.flags, 4);
    EXPECT_EQ(NoteState.AlarmWave, wave);

    // A cancelled or missing choice leaves the wave as it was.
    NoteState.AlarmWave.clear();
    note.dialogs.cancel();
    // This file is never written, so the dialog is confirmed with a path that does not exist.
    note.dialogs.confirmFile(note.tempPath(QStringLiteral("missing.wav")));
    showWith([](frmProperties &d) {
        EXPECT_FALSE(d.chkWave->isChecked()) << "never loaded from the note";
        EXPECT_TRUE(d.CMD->FileName.isEmpty()) << "a new common dialog at each showing";
        d.chkWave->setChecked(true);
        d.chkWave->setChecked(false);
        d.chkWave->setChecked(true);
    });
    EXPECT_TRUE(NoteState.AlarmWave.isEmpty());
    // One dialog from the first showing and two from this one: the cancelled and the missing
    // choice both left the wave empty, so the box asked again. Neither brings up a message.
    EXPECT_EQ(note.dialogs.calls.size(), 3u);
    EXPECT_TRUE(note.messages.calls.empty());

    // A file whose name holds a line break is refused with a message; a quote is kept.
    const QString broken = note.tempPath(QStringLiteral("two\nlines.wav"));
    const QString quoted = note.tempPath(QStringLiteral("say \"hi\".wav"));
    writeFileBytes(broken, "RIFF");
    writeFileBytes(quoted, "RIFF");
    note.dialogs.confirmFile(broken);
    note.dialogs.confirmFile(quoted);
    showWith([](frmProperties &d) {
        d.chkWave->setChecked(true);
        EXPECT_TRUE(NoteState.AlarmWave.isEmpty());
        d.chkWave->setChecked(false);
        d.chkWave->setChecked(true);
    });
    // The single message belongs to the name with the line break; the quoted name was accepted
    // silently on the second check.
    ASSERT_EQ(note.messages.calls.size(), 1u);
    EXPECT_TRUE(note.messages.calls[0].text.contains(QStringLiteral("line break")));
    EXPECT_EQ(NoteState.AlarmWave, quoted);
}

// The player would hold a huge wave file whole in memory: it is refused when chosen.
TEST_F(PropertiesTest, WaveFileTooLargeToHoldIsRefusedWhenChosen) {
    const QString huge = note.tempPath(QStringLiteral("huge.wav"));
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Resizing gives the file its length without writing the data. 2^30 bytes is 1 GB, 64
        // times the limit of 16 MB named in the message.
        ASSERT_TRUE(f.resize(qint64(1) << 30));
    }
    NoteState.AlarmWave = QStringLiteral("/sounds/bell.wav");
    note.dialogs.confirmFile(huge);
    showWith([](frmProperties &d) {
        d.Tabs->setSelectedIndex(3);
        d.chkWave->setChecked(false);
        // With the bell still set, checking the box would ask nothing; clearing it makes the next
        // check open the file dialog.
        NoteState.AlarmWave.clear();
        d.chkWave->setChecked(true);
        d.cmdCancel->click();
    });
    ASSERT_EQ(note.messages.calls.size(), 1u);
    EXPECT_EQ(note.messages.calls[0].text,
              "The sound file is larger than 16 MB and cannot be the alarm sound.");
    EXPECT_EQ(note.messages.calls[0].title, "Select Alarm Sound");
    EXPECT_TRUE(NoteState.AlarmWave.isEmpty());
}

// A showing that changes what the note's file keeps beside the text and the caption leaves
// the note with changes not saved, so that its recovery copy keeps them; one that changes
// nothing leaves the note as saved.
TEST_F(PropertiesTest, ChangedSettingsAreChangesNotSavedUnchangedOnesAreNot) {
    struct Case {
        const char *name;
        Script script;
        bool changed;
    };
    // In the first case loading marks the others group as changed, yet the note must count as
    // saved: only what differs in the note's settings matters, not the dialog's flags.
    const Case cases[] = {
        {"OK at once", [](frmProperties &d) { d.cmdOK->click(); }, false},
        {"a note colour, OK",
         [this](frmProperties &d) {
             // Queued just before the click that takes it. This script needs the fixture's
             // dialogs, hence the captured "this".
             note.dialogs.push([](CommonDialog &c) {
                 c.Color = 0xFF80FF;
                 return true;
             });
             d.cmdBackColour->click();
             d.cmdOK->click();
         },
         true},
        {"a preset, Cancel",
         [](frmProperties &d) {
             // Cancel does not undo this, as the choice is already in NoteState, so the note has
             // something to save.
             d.optNoteSize[4]->setChecked(true);
             d.cmdCancel->click();
         },
         true},
        {"always on top, OK",
         [](frmProperties &d) {
             d.chkOnTop->setChecked(true);
             d.cmdOK->click();
         },
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // One note serves all the cases, so a change left unsaved by one would let the next pass
        // whatever it did.
        form.recovery->discard();
        showWith(c.script);
        EXPECT_EQ(form.recovery->unsaved(), c.changed);
    }
}

} // namespace
