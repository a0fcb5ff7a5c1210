// The Properties dialog: loading, the change notifications, Apply/OK/Cancel, the size
// presets, the appearance group and the title, always-on-top and alarm group.
#include "TestSupport.h"

#include "note/NoteState.h"
#include "note/frmMain.h"
#include "platform/Clock.h"
#include "platform/Colors.h"
#include "platform/Twips.h"
#include "properties/CentreForm.h"
#include "properties/PropertiesWindow.h"
#include "properties/SampleText.h"
#include "properties/SizePresets.h"
#include "properties/TabStrip.h"
#include "properties/frmProperties.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// QStrings in failure messages as text.
void PrintTo(const QString &s, std::ostream *os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {
using Script = std::function<void(frmProperties &)>;

// Shows the dialog and runs `script` inside its modal loop once it is the active modal
// window. Whatever the script does, the dialog is closed afterwards (a dialog left open
// would hang exec), and a dialog that never comes up fails the test.
void showWith(const Script &script) {
    frmProperties &dlg = frmProperties::instance();
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [&dlg, script, waited, poll] {
        const bool up = dlg.isShown() && QApplication::activeModalWidget() == dlg.window;
        if (!up) {
            if (waited->elapsed() < 5000)
                QTimer::singleShot(5, qApp, *poll);
            else {
                ADD_FAILURE() << "the Properties dialog did not come up";
                if (dlg.isShown()) dlg.window->reject();
            }
            return;
        }
        script(dlg);
        if (dlg.isShown() && dlg.window->isVisible()) dlg.window->reject();
    };
    QTimer::singleShot(0, qApp, *poll);
    showPropertiesDialog();
    EXPECT_FALSE(dlg.isShown());
}

class PropertiesTest : public ::testing::Test {
  public:
    PropertiesTest() {
        frmProperties &dlg = frmProperties::instance();
        dlg.AppearanceChanged = dlg.SizeChanged = dlg.OthersChanged = false;
        Clock::setSource([] { return QDateTime(QDate(2026, 12, 22), QTime(10, 41, 7)); });
        NoteState.NoteSize = 2; // as the start-up sequence leaves it
    }
    NoteFixture note;
    frmMain &form = note.form();

    // The editor holds "ab" with "a" bold, all of it selected: a mixed selection, which the
    // appearance group turns plain, so it shows whether that group ran.
    void selectMixedBold() {
        RichTextBox &rtb = *form.rtbBody;
        rtb.setPlainText(QString());
        QTextCursor c(rtb.document());
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        c.insertText(QStringLiteral("a"), bold);
        c.insertText(QStringLiteral("b"), QTextCharFormat());
        rtb.setSelStart(0);
        rtb.setSelLength(2);
        ASSERT_FALSE(rtb.SelBold().has_value());
    }
    bool firstLetterBold() const {
        QTextCursor c(form.rtbBody->document());
        c.setPosition(1);
        return c.charFormat().fontWeight() >= QFont::Bold;
    }
};

TEST(SizePresetTest, WorkedValuesAtFifteenTwipsPerPixel) {
    struct Case {
        int widthPx, heightPx;
        int32_t values[4][2]; // Tiny, Small, Medium, Large: height, width
    };
    const Case cases[] = {
        {1024, 768, {{3840, 5120}, {4608, 6144}, {5760, 7680}, {7680, 10240}}},
        {1920, 1080, {{5400, 9600}, {6480, 11520}, {8100, 14400}, {10800, 19200}}},
        // Medium halves round to the even neighbour: 5767.5 gives 5768, 5782.5 gives 5782.
        {1025, 769, {{3845, 5125}, {4614, 6150}, {5768, 7688}, {7690, 10250}}},
        {1027, 771, {{3855, 5135}, {4626, 6162}, {5782, 7702}, {7710, 10270}}},
    };
    for (const Case &c : cases) {
        for (int index = 1; index <= 4; ++index) {
            SCOPED_TRACE(testing::Message()
                         << c.widthPx << "x" << c.heightPx << " preset " << index);
            const SizePreset p = sizePreset(index, float(c.heightPx * 15), float(c.widthPx * 15));
            EXPECT_TRUE(p.hasSize);
            EXPECT_FALSE(p.minimised || p.maximised);
            EXPECT_EQ(p.height, c.values[index - 1][0]);
            EXPECT_EQ(p.width, c.values[index - 1][1]);
        }
    }
    const SizePreset minimised = sizePreset(0, 11520, 15360);
    EXPECT_TRUE(minimised.minimised && !minimised.maximised && !minimised.hasSize);
    const SizePreset maximised = sizePreset(5, 11520, 15360);
    EXPECT_TRUE(maximised.maximised && !maximised.minimised && !maximised.hasSize);
}

TEST(SizePresetTest, LargeScreensStayExactBeyondSixteenBits) {
    // 3277 px: Large would be 32770 twips, past a 16-bit field.
    EXPECT_EQ(sizePreset(4, 3277 * 15, 3277 * 15).width, 32770);
    EXPECT_EQ(sizePreset(1, 7680 * 15, 7680 * 15).height, 38400);
    EXPECT_EQ(sizePreset(4, 4320 * 15, 7680 * 15).width, 76800);
}

TEST(CentreFormTest, CentresAndGoesNegativeForAFormLargerThanTheScreen) {
    EXPECT_EQ(centredPosition(15360, 11520, 3375, 2295), QPointF(5992.5, 4612.5));
    EXPECT_EQ(centredPosition(1000, 1000, 3000, 1000), QPointF(-1000, 0));
}

TEST_F(PropertiesTest, LayoutCaptionsAndInitialState) {
    showWith([](frmProperties &d) {
        EXPECT_EQ(d.window->windowTitle(), QStringLiteral("Note Properties"));
        EXPECT_EQ(d.window->size(), QSize(225, 153)) << "3375 x 2295 twips";
        EXPECT_EQ(d.window->minimumSize(), d.window->maximumSize());
        EXPECT_FALSE(d.window->windowFlags() &
                     (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        EXPECT_EQ(d.Tabs->geometry(), QRect(8, 8, 209, 105));
        EXPECT_EQ(d.Tabs->SelectedIndex(), 1);
        EXPECT_EQ(d.picPanels[1]->geometry(), QRect(16, 32, 193, 75));
        EXPECT_EQ(d.txtSample->geometry(), QRect(0, 8, 89, 57));
        EXPECT_EQ(d.txtSample->text(), QStringLiteral("Sample"));
        EXPECT_EQ(d.txtTitle->geometry(), QRect(32, 5, 161, 19));
        EXPECT_EQ(d.cmdApply->geometry(), QRect(160, 120, 57, 25));
        EXPECT_EQ(d.optNoteSize[5]->text(), QStringLiteral("Ma&ximised"));
        EXPECT_EQ(d.lblTitle->buddy(), d.txtTitle);
        EXPECT_EQ(d.txtHour->maxLength(), 2);
        EXPECT_TRUE(d.cmdOK->isDefault());
        EXPECT_FALSE(d.cmdApply->isEnabled());
        EXPECT_TRUE(d.optNoteSize[2]->isChecked());
        EXPECT_FALSE(d.txtHour->isEnabledTo(d.picPanels[2]) ||
                     d.txtMin->isEnabledTo(d.picPanels[2]));
        EXPECT_EQ(d.window->findChild<QLineEdit *>(QStringLiteral("txtTitle")), d.txtTitle);
        // The keyboard order of the table: Others panel from the title on.
        d.Tabs->setSelectedIndex(3);
        EXPECT_EQ(d.txtTitle->nextInFocusChain(), d.chkOnTop);
        EXPECT_EQ(d.chkOnTop->nextInFocusChain(), d.chkAlarm);
        EXPECT_EQ(d.chkAlarm->nextInFocusChain(), d.txtHour);
        // Escape answers no button; Enter is OK's.
        QTest::keyClick(d.window, Qt::Key_Escape);
        EXPECT_TRUE(d.window->isVisible());
    });
}

TEST_F(PropertiesTest, EveryWriteRaisesItsNotification) {
    showWith([this](frmProperties &d) {
        d.Tabs->setSelectedIndex(3);
        const auto fresh = [&d] {
            d.AppearanceChanged = d.SizeChanged = d.OthersChanged = false;
            d.cmdApply->setEnabled(false);
        };
        struct Step {
            const char *what;
            std::function<void()> write;
            bool others, size;
        };
        const Step steps[] = {
            {"title set to the same text", [&] { setFieldText(*d.txtTitle, d.txtTitle->text()); },
             true, false},
            {"title", [&] { d.txtTitle->setText(QStringLiteral("x")); }, true, false},
            {"hour", [&] { d.txtHour->setText(QStringLiteral("07")); }, true, false},
            {"minute", [&] { d.txtMin->setText(QStringLiteral("30")); }, true, false},
            {"on-top checked", [&] { d.chkOnTop->setChecked(true); }, true, false},
            {"on-top checked again", [&] { d.chkOnTop->setChecked(true); }, false, false},
            {"alarm checked", [&] { d.chkAlarm->setChecked(true); }, true, false},
            {"size option", [&] { d.optNoteSize[3]->setChecked(true); }, false, true},
            {"size option already selected", [&] { d.optNoteSize[3]->setChecked(true); }, false,
             false},
            {"enabling a control", [&] { d.txtMin->setEnabled(true); }, false, false},
        };
        for (const Step &s : steps) {
            SCOPED_TRACE(s.what);
            fresh();
            s.write();
            EXPECT_EQ(d.OthersChanged, s.others);
            EXPECT_EQ(d.SizeChanged, s.size);
            EXPECT_EQ(d.cmdApply->isEnabled(), s.others || s.size);
        }
        EXPECT_TRUE(d.txtHour->isEnabled() && d.lblColon->isEnabled());
        EXPECT_EQ(NoteState.NoteSize, 3);
        // The tab strip raises nothing that enables Apply.
        fresh();
        d.Tabs->setSelectedIndex(1);
        EXPECT_FALSE(d.cmdApply->isEnabled());
    });
    EXPECT_TRUE(note.dialogs.calls.empty());
}

TEST_F(PropertiesTest, TitleFieldTakesTheCaptionUpToTheFirstSuffix) {
    const std::pair<const char *, const char *> cases[] = {
        {"Shopping (17:30)", "Shopping"},
        {"Meeting (room 5) (09:05)", "Meeting"},
        {"No suffix", "No suffix"},
        {"", ""},
    };
    for (const auto &[caption, title] : cases) {
        SCOPED_TRACE(caption);
        form.setCaption(QString::fromUtf8(caption));
        frmProperties::instance().OthersChanged = false;
        showWith([title = QString::fromUtf8(title)](frmProperties &d) {
            EXPECT_EQ(d.txtTitle->text(), title);
            // Even an empty title, set over the empty field, counts as a change.
            EXPECT_TRUE(d.OthersChanged);
            EXPECT_FALSE(d.cmdApply->isEnabled());
        });
    }
}

TEST_F(PropertiesTest, TabsBringTheirPanelToTheFrontAndDisableTheOthers) {
    showWith([](frmProperties &d) {
        const auto front = [&d] {
            const QObjectList kids = d.window->children();
            for (auto it = kids.rbegin(); it != kids.rend(); ++it)
                for (int i = 0; i < 3; ++i)
                    if (*it == d.picPanels[i]) return i;
            return -1;
        };
        EXPECT_EQ(front(), 0);
        for (int tab : {2, 3, 3, 1}) {
            SCOPED_TRACE(tab);
            d.Tabs->setSelectedIndex(tab);
            d.Tabs_Click(); // as a click on the tab already selected raises it again
            EXPECT_EQ(front(), tab - 1);
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(d.picPanels[i]->isEnabled(), i == tab - 1);
                EXPECT_EQ(d.picPanels[i]->isVisible(), i == tab - 1);
            }
        }
    });
}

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
        d.cmdCanel->click();
    });
    EXPECT_EQ(form.rtbBody->BackColor(), 0xFFFFu);
    EXPECT_TRUE(frmProperties::instance().AppearanceChanged);
    ASSERT_EQ(note.dialogs.calls.size(), 1u);
    EXPECT_EQ(note.dialogs.calls[0].kind, CommonDialogDriver::Kind::Color);

    showWith([](frmProperties &d) {
        EXPECT_EQ(d.txtSample->BackColor(), 0xFFFFu) << "loaded afresh from the note";
        d.txtTitle->setText(QStringLiteral("Later"));
        d.cmdOK->click();
    });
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
    EXPECT_EQ(rtb.SelFontName(), QStringLiteral("Serif"));
    EXPECT_EQ(rtb.SelFontSize(), 14.0f);
}

TEST_F(PropertiesTest, BlackOrMixedSelectionsLoadTheDefaultsAndMixedFontsStay) {
    RichTextBox &rtb = *form.rtbBody;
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
        EXPECT_EQ(d.txtSample->FontName(), d.window->font().family());
        d.cmdForeColour->click();
        d.cmdOK->click();
    });
    EXPECT_FALSE(rtb.SelFontName().has_value());
    EXPECT_FALSE(rtb.SelFontSize().has_value());
}

TEST_F(PropertiesTest, SizeGroupMinimisesOrTakesTheLastPresetChosen) {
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

TEST_F(PropertiesTest, WaveBoxAsksOnceAndKeepsTheChoiceThroughCancel) {
    const QString wave = note.tempPath(QStringLiteral("ring.wav"));
    writeFileBytes(wave, "RIFF");
    note.dialogs.confirmFile(wave);
    showWith([](frmProperties &d) {
        d.Tabs->setSelectedIndex(3);
        d.chkWave->setChecked(true);
        d.chkWave->setChecked(false);
        d.chkWave->setChecked(true); // a wave is chosen: no dialog
        d.cmdCanel->click();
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
    note.dialogs.confirmFile(note.tempPath(QStringLiteral("missing.wav")));
    showWith([](frmProperties &d) {
        EXPECT_FALSE(d.chkWave->isChecked()) << "never loaded from the note";
        EXPECT_TRUE(d.CMD->FileName.isEmpty()) << "a new common dialog at each showing";
        d.chkWave->setChecked(true);
        d.chkWave->setChecked(false);
        d.chkWave->setChecked(true);
    });
    EXPECT_TRUE(NoteState.AlarmWave.isEmpty());
    EXPECT_EQ(note.dialogs.calls.size(), 3u);
}

// The scenarios of a whole showing, from a prepared note to what the note is afterwards.
struct Scenario {
    const char *name;
    std::function<void(PropertiesTest &)> prepare;
    Script script;
    std::function<void(PropertiesTest &)> check;
};

const Scenario kScenarios[] = {
    {"fresh note at Small, one letter typed into the title, OK: only the others group",
     [](PropertiesTest &t) {
         NoteState.NoteSize = 2;
         t.selectMixedBold();
     },
     [](frmProperties &d) {
         d.Tabs->setSelectedIndex(3);
         QTest::keyClick(d.txtTitle, Qt::Key_X);
         d.cmdOK->click();
     },
     [](PropertiesTest &t) {
         EXPECT_EQ(t.form.Caption(), QStringLiteral("Stikorax"));
         EXPECT_EQ(t.form.size(), QSize(265, 169));
         EXPECT_TRUE(t.firstLetterBold()) << "the appearance group did not run";
         EXPECT_FALSE(NoteState.OnTop || NoteState.AlarmOn || t.form.tmrAlarm->isActive());
         EXPECT_FALSE(frmProperties::instance().OthersChanged);
     }},
    {"preset Large, title changed, OK: the window is set to Large of the screen",
     [](PropertiesTest &t) {
         NoteState.NoteSize = 4;
         t.form.setWindowStateValue(frmMain::vbMaximized);
     },
     [](frmProperties &d) {
         EXPECT_TRUE(d.optNoteSize[4]->isChecked());
         EXPECT_TRUE(d.SizeChanged);
         d.txtTitle->setText(QStringLiteral("Big"));
         d.cmdOK->click();
     },
     [](PropertiesTest &t) {
         const SizePreset large = sizePreset(4, screenHeightTwips(), screenWidthTwips());
         EXPECT_EQ(t.form.WindowState(), frmMain::vbNormal);
         EXPECT_EQ(NoteState.SizeHeight, large.height);
         EXPECT_NEAR(t.form.Height(), float(large.height), 15);
         EXPECT_NEAR(t.form.Width(), float(large.width), 15);
         EXPECT_EQ(t.form.Caption(), QStringLiteral("Big"));
     }},
    {"OK at once: nothing changes, the flags marked by loading stay",
     [](PropertiesTest &t) { t.form.setCaption(QStringLiteral("Keep (12:00)")); },
     [](frmProperties &d) {
         EXPECT_FALSE(d.cmdApply->isEnabled());
         d.cmdOK->click();
     },
     [](PropertiesTest &t) {
         EXPECT_EQ(t.form.Caption(), QStringLiteral("Keep (12:00)"));
         EXPECT_TRUE(frmProperties::instance().OthersChanged);
         EXPECT_FALSE(frmProperties::instance().SizeChanged);
     }},
    {"alarm 07:30 armed: fields and box loaded; box unchecked, OK disarms and keeps the time",
     [](PropertiesTest &t) {
         NoteState.AlarmOn = true;
         NoteState.AlarmTime = QStringLiteral("07:30");
         t.form.setCaption(QStringLiteral("Wake (07:30)"));
         t.form.tmrAlarm->start();
     },
     [](frmProperties &d) {
         EXPECT_EQ(d.txtHour->text(), QStringLiteral("07"));
         EXPECT_EQ(d.txtMin->text(), QStringLiteral("30"));
         EXPECT_TRUE(d.chkAlarm->isChecked());
         const QWidget *panel = d.picPanels[2];
         EXPECT_TRUE(d.txtHour->isEnabledTo(panel) && d.lblColon->isEnabledTo(panel) &&
                     d.txtMin->isEnabledTo(panel));
         EXPECT_EQ(d.txtTitle->text(), QStringLiteral("Wake"));
         d.chkAlarm->setChecked(false);
         d.cmdOK->click();
     },
     [](PropertiesTest &t) {
         EXPECT_EQ(t.form.Caption(), QStringLiteral("Wake"));
         EXPECT_FALSE(NoteState.AlarmOn);
         EXPECT_FALSE(t.form.tmrAlarm->isActive());
         EXPECT_EQ(NoteState.AlarmTime, QStringLiteral("07:30"));
     }},
    {"no alarm: the fields show the clock and stay disabled", [](PropertiesTest &) {},
     [](frmProperties &d) {
         EXPECT_EQ(d.txtHour->text(), QStringLiteral("10"));
         EXPECT_EQ(d.txtMin->text(), QStringLiteral("41"));
         const QWidget *panel = d.picPanels[2];
         EXPECT_FALSE(d.chkAlarm->isChecked() || d.txtHour->isEnabledTo(panel) ||
                      d.lblColon->isEnabledTo(panel) || d.txtMin->isEnabledTo(panel));
     },
     [](PropertiesTest &) {}},
    {"alarm armed with 09 and 05 by Apply: caption with the time, the timer runs",
     [](PropertiesTest &t) { t.form.setCaption(QStringLiteral("Call")); },
     [](frmProperties &d) {
         d.chkAlarm->setChecked(true);
         d.txtHour->setText(QStringLiteral("09"));
         d.txtMin->setText(QStringLiteral("05"));
         d.cmdApply->click();
         EXPECT_FALSE(d.cmdApply->isEnabled());
         EXPECT_TRUE(d.window->isVisible());
     },
     [](PropertiesTest &t) {
         EXPECT_EQ(t.form.Caption(), QStringLiteral("Call (09:05)"));
         EXPECT_EQ(NoteState.AlarmTime, QStringLiteral("09:05"));
         EXPECT_TRUE(NoteState.AlarmOn && t.form.tmrAlarm->isActive());
     }},
    {"fields 9 and 5: the time is padded to five characters",
     [](PropertiesTest &t) { t.form.setCaption(QStringLiteral("T")); },
     [](frmProperties &d) {
         d.chkAlarm->setChecked(true);
         d.txtHour->setText(QStringLiteral("9"));
         d.txtMin->setText(QStringLiteral("5"));
         d.cmdOK->click();
     },
     [](PropertiesTest &t) {
         EXPECT_EQ(NoteState.AlarmTime, QStringLiteral("9:5  "));
         EXPECT_EQ(t.form.Caption(), QStringLiteral("T (9:5  )"));
     }},
    {"on top: loading takes the note out of the band; Apply sets OnTop from the box",
     [](PropertiesTest &) { NoteState.OnTop = true; },
     [](frmProperties &d) {
         EXPECT_TRUE(d.chkOnTop->isChecked());
         d.chkOnTop->setChecked(false);
         d.cmdOK->click();
     },
     [](PropertiesTest &) { EXPECT_FALSE(NoteState.OnTop); }},
    {"Cancel after a chosen preset: NoteState keeps it, the window does not follow",
     [](PropertiesTest &) { NoteState.NoteSize = 2; },
     [](frmProperties &d) {
         d.optNoteSize[4]->setChecked(true);
         d.cmdCanel->click();
     },
     [](PropertiesTest &t) {
         EXPECT_EQ(NoteState.NoteSize, 4);
         EXPECT_FALSE(NoteState.SizeMinimised || NoteState.SizeMaximised);
         EXPECT_EQ(t.form.size(), QSize(265, 169));
     }},
};

class PropertiesScenario : public PropertiesTest, public testing::WithParamInterface<Scenario> {};

TEST_P(PropertiesScenario, Run) {
    const Scenario &s = GetParam();
    SCOPED_TRACE(s.name);
    s.prepare(*this);
    showWith(s.script);
    s.check(*this);
}

INSTANTIATE_TEST_SUITE_P(Showing, PropertiesScenario, testing::ValuesIn(kScenarios),
                         [](const testing::TestParamInfo<Scenario> &info) {
                             return "Scenario" + std::to_string(info.index);
                         });
} // namespace
