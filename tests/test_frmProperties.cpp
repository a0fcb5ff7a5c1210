// The Properties dialog's frame: layout, the change notifications raised by the program's
// writes, loading, tab switching, and whole showings from Apply/OK/Cancel to the note.
#include "PropertiesTestSupport.h"
#include "QtPrinters.h"

#include "note/NoteFileCommands.h"
#include "note/NoteOperations.h"
#include "platform/window/TopMost.h"

#include <QAccessible>
#include <QClipboard>
#include <QTabBar>
#include <optional>

namespace {
// Drives the Properties dialog over a note and checks both. Each test hands showWith a script that
// acts while the dialog is open, and what the showing leaves behind is asserted after showWith
// returns. frmProperties::instance() outlives a showing, so its change flags carry over from one
// to the next, and NoteState is shared by the dialog, the note and the tests. The scenarios at the
// end split a showing into prepare, script and check, and one parameterized test runs them in that
// order.
TEST_F(PropertiesTest, LayoutCaptionsAndInitialState) {
    showWith([](frmProperties &d) {
        EXPECT_EQ(d.window->windowTitle(), QStringLiteral("Note Properties"));
        // At 15 twips to the pixel, 3375 / 15 = 225 and 2295 / 15 = 153.
        EXPECT_EQ(d.window->size(), QSize(225, 153)) << "3375 x 2295 twips";
        // Equal minimum and maximum sizes keep the user from resizing the window.
        EXPECT_EQ(d.window->minimumSize(), d.window->maximumSize());
        EXPECT_FALSE(d.window->windowFlags() &
                     (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        EXPECT_EQ(d.Tabs->geometry(), QRect(8, 8, 209, 105));
        // Tabs count from 1 and picPanels from 0, so tab n belongs to picPanels[n - 1].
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
        // The Others panel is disabled while tab 1 is in front, so a plain isEnabled() would be
        // false for any control on it. isEnabledTo leaves the panel's own state out and shows that
        // the two fields are disabled themselves.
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

// A reader hears each control by what the user sees: captions without their mnemonic, the
// title field by its label, the fields without one by a name of their own; never a code name.
TEST_F(PropertiesTest, ReaderHearsTheUsersWordsNeverCodeNames) {
    showWith([](frmProperties &d) {
        const auto name = [](QWidget *w) {
            return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
        };
        const std::pair<QWidget *, const char *> named[] = {
            {d.txtTitle, "Title:"},          {d.txtHour, "Alarm hour"},
            {d.txtMin, "Alarm minute"},      {d.txtSample, "Sample"},
            {d.optNoteSize[0], "Minimised"}, {d.chkOnTop, "Always On Top"},
            {d.cmdCancel, "Cancel"},         {d.cmdBackColour, "Note Colour"},
            {d.picPanels[1], "Size:"},       {d.picPanels[2], "Others"},
        };
        for (const auto &[w, expected] : named) {
            SCOPED_TRACE(w->objectName().toStdString());
            EXPECT_EQ(name(w), QString::fromUtf8(expected));
        }
        // The sweep catches a control that the table above leaves out and whose name falls back to
        // its object name. Qt's internal children, named qt_..., are passed over, as are widgets
        // without a name.
        for (QWidget *w : d.window->findChildren<QWidget *>()) {
            if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"))) {
                EXPECT_NE(name(w), w->objectName());
            }
        }
        // The Size label names its options' group; its access key still goes to the tab strip.
        const auto labelled =
            QAccessible::queryAccessibleInterface(d.lblSize)->relations(QAccessible::Labelled);
        // An ASSERT, because the next line reads labelled[0]. Its failure leaves the script only;
        // the test function goes on after showWith.
        ASSERT_EQ(labelled.size(), 1);
        EXPECT_EQ(labelled[0].first->object(), d.picPanels[1]);
        EXPECT_EQ(d.lblSize->buddy(), d.Tabs);
        // The selected tab is the selected page tab.
        d.Tabs->setSelectedIndex(2);
        QAccessibleInterface *tabs = QAccessible::queryAccessibleInterface(d.Tabs->bar());
        ASSERT_EQ(tabs->childCount(), 3);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(tabs->child(i)->role(), QAccessible::PageTab);
            // The children count from 0, so the selected tab 2 is child 1.
            EXPECT_EQ(bool(tabs->child(i)->state().selected), i == 1);
        }
        EXPECT_EQ(tabs->child(2)->text(QAccessible::Name), QStringLiteral("Others"));
        // The sample is a preview, said to be one.
        EXPECT_TRUE(QAccessible::queryAccessibleInterface(d.txtSample)->state().readOnly);
        QTest::keyClicks(d.txtSample, QStringLiteral("typed"));
        EXPECT_EQ(d.txtSample->text(), QStringLiteral("Sample"));
    });
}

// Tab comes to the selected size option (the arrow keys go among all six), wherever the
// selection goes.
TEST_F(PropertiesTest, TabComesToTheSelectedSizeOption) {
    showWith([](frmProperties &d) {
        // The selection starts at the third option, goes to the last and then to the first, so
        // both ends of the group are covered.
        for (int selected : {2, 5, 0}) {
            SCOPED_TRACE(selected);
            d.optNoteSize[selected]->setChecked(true);
            // The mask picks the Tab bit out of the policy: an unselected option may still take
            // the focus by a click, but must not be a stop of the Tab key.
            for (int i = 0; i < 6; ++i)
                EXPECT_EQ(bool(d.optNoteSize[i]->focusPolicy() & Qt::TabFocus), i == selected);
        }
    });
}

// The keys of the options and boxes: the arrows walk the six sizes in their order (not by
// place in the two columns), an access key sets a box or option before the focus comes to it,
// and Enter on a box confirms the dialog.
TEST_F(PropertiesTest, ArrowsWalkTheSizesInOrderAccessKeysSetBeforeTheFocusEnterConfirms) {
    // Alt+O toggles the box, and the box is loaded from OnTop. Were it loaded checked, the access
    // key would clear it and the checks below would fail.
    NoteState.OnTop = false;
    showWith([](frmProperties &d) {
        d.window->activateWindow();
        // Access keys and focusChanged need an active window, so the script stops here if the
        // window does not become active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(d.window));
        d.Tabs->setSelectedIndex(2);
        struct Step {
            int from;
            Qt::Key key;
            int to;
        };
        // Down and Right go one option on, Up and Left one back, and the ends join: 5 with Down
        // gives 0, 0 with Up gives 5. Each row sets its own starting option, so the rows do not
        // depend on one another.
        const Step steps[] = {
            {2, Qt::Key_Down, 3}, {3, Qt::Key_Down, 4},  {4, Qt::Key_Right, 5},
            {5, Qt::Key_Down, 0}, {0, Qt::Key_Up, 5},    {3, Qt::Key_Up, 2},
            {3, Qt::Key_Left, 2}, {0, Qt::Key_Right, 1},
        };
        for (const Step &s : steps) {
            SCOPED_TRACE(s.from * 100 + s.key);
            d.optNoteSize[s.from]->setChecked(true);
            d.optNoteSize[s.from]->setFocus();
            QTest::keyClick(d.optNoteSize[s.from], s.key);
            EXPECT_TRUE(d.optNoteSize[s.to]->isChecked());
            EXPECT_EQ(d.window->focusWidget(), d.optNoteSize[s.to]);
            // Choosing an option writes NoteState.NoteSize at once, without waiting for Apply or
            // OK, so this value tells a real choice from a mere move of the focus.
            EXPECT_EQ(NoteState.NoteSize, s.to) << "chosen, not only focused";
        }

        // What the control is as the focus comes to it is what a reader says.
        std::optional<bool> checkedAtFocus;
        // Null until a target is set, so focus moves made while setting up are not recorded.
        QAbstractButton *watched = nullptr;
        // The state is read at the moment the focus arrives; read after the key it would be true
        // in either order. The optional stays empty if the focus never comes, which keeps that
        // failure apart from arriving at an unchecked button.
        QObject::connect(qApp, &QApplication::focusChanged, d.window, [&](QWidget *, QWidget *now) {
            if (now && now == watched) checkedAtFocus = watched->isChecked();
        });
        // Medium must be neither checked nor focused beforehand, or Alt+M would have nothing to
        // change and no focus change would be seen.
        d.optNoteSize[0]->setChecked(true);
        d.Tabs->setFocus();
        watched = d.optNoteSize[3];
        QTest::keyClick(d.window, Qt::Key_M, Qt::AltModifier);
        EXPECT_EQ(checkedAtFocus, std::optional<bool>(true)) << "Alt+M on Medium";
        d.Tabs->setSelectedIndex(3);
        d.Tabs->setFocus();
        // The true recorded for Alt+M would otherwise satisfy the check of Alt+O even if the focus
        // never reached the box.
        checkedAtFocus.reset();
        watched = d.chkOnTop;
        QTest::keyClick(d.window, Qt::Key_O, Qt::AltModifier);
        EXPECT_EQ(checkedAtFocus, std::optional<bool>(true)) << "Alt+O on Always On Top";

        QTest::keyClick(d.chkOnTop, Qt::Key_Return);
        EXPECT_FALSE(d.window->isVisible()) << "Enter on a box is the dialog's OK";
    });
    // Alt+O checked the box and Enter confirmed it, which carried OnTop over. NoteSize is 3 from
    // the moment Alt+M chose Medium.
    EXPECT_TRUE(NoteState.OnTop);
    EXPECT_EQ(NoteState.NoteSize, 3);
}

// Each row makes one write from the program, not by a key or click, and names the flags it must
// raise. A text field reports every write, even of the same text, while boxes and options report
// only a real change of state.
TEST_F(PropertiesTest, EveryWriteRaisesItsNotification) {
    showWith([this](frmProperties &d) {
        d.Tabs->setSelectedIndex(3);
        // Every step starts from cleared flags and a disabled Apply; otherwise a flag raised by
        // one step would hide a missing notification in the next.
        const auto fresh = [&d] {
            d.AppearanceChanged = d.SizeChanged = d.OthersChanged = false;
            d.cmdApply->setEnabled(false);
        };
        struct Step {
            const char *what;
            std::function<void()> write;
            bool others, size;
        };
        // The first row goes through setFieldText because QLineEdit emits no textChanged when
        // setText gets the text it already holds. The order matters for the repeated rows: "on-top
        // checked again" and "size option already selected" rely on the row that made the change
        // first.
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
            // Apply follows the flags: it is enabled exactly when the write raised one of them.
            EXPECT_EQ(d.cmdApply->isEnabled(), s.others || s.size);
        }
        // Checking the alarm box enabled the hour field and the colon. The minute field is left
        // out because the last row enabled it by itself. Tab 3 is in front here, so isEnabled() is
        // not masked by a disabled panel.
        EXPECT_TRUE(d.txtHour->isEnabled() && d.lblColon->isEnabled());
        EXPECT_EQ(NoteState.NoteSize, 3);
        // The tab strip raises nothing that enables Apply.
        fresh();
        d.Tabs->setSelectedIndex(1);
        EXPECT_FALSE(d.cmdApply->isEnabled());
    });
    // No write from the program opened a colour, font or file dialog.
    EXPECT_TRUE(note.dialogs.calls.empty());
}

// The caption holds the title and the alarm time together, and the field gets only the part before
// the first bracket, without the blank between. "Meeting (room 5) (09:05)" therefore gives
// "Meeting": a bracket of the user's own is cut off as well, not just the time.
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
        // The flag outlives a showing. Left set by the case before, it would let the check of
        // OthersChanged pass without any write by loading.
        frmProperties::instance().OthersChanged = false;
        // The capture makes a QString under a name of its own, since a C++17 lambda cannot capture
        // a structured binding directly.
        showWith([title = QString::fromUtf8(title)](frmProperties &d) {
            EXPECT_EQ(d.txtTitle->text(), title);
            // Even an empty title, set over the empty field, counts as a change.
            EXPECT_TRUE(d.OthersChanged);
            // Loading writes the fields and so marks the group, yet the dialog must open with
            // Apply disabled, as the user has changed nothing so far.
            EXPECT_FALSE(d.cmdApply->isEnabled());
        });
    }
}

TEST_F(PropertiesTest, TabsBringTheirPanelToTheFrontAndDisableTheOthers) {
    showWith([](frmProperties &d) {
        // Qt keeps the children in stacking order with the topmost last, so the first panel met
        // from the end is the one in front. The result is an index into picPanels, or -1 if no
        // panel is found.
        const auto front = [&d] {
            const QObjectList kids = d.window->children();
            for (auto it = kids.rbegin(); it != kids.rend(); ++it)
                for (int i = 0; i < 3; ++i)
                    if (*it == d.picPanels[i]) return i;
            return -1;
        };
        EXPECT_EQ(front(), 0);
        // 3 comes twice to show that selecting the tab already in front leaves its panel there.
        for (int tab : {2, 3, 3, 1}) {
            SCOPED_TRACE(tab);
            d.Tabs->setSelectedIndex(tab);
            d.Tabs_Click(); // as a click on the tab already selected raises it again
            EXPECT_EQ(front(), tab - 1);
            for (int i = 0; i < 3; ++i) {
                // Being covered is not enough: a disabled panel keeps its controls from answering
                // Tab or their access keys while another tab is shown.
                EXPECT_EQ(d.picPanels[i]->isEnabled(), i == tab - 1);
                EXPECT_EQ(d.picPanels[i]->isVisible(), i == tab - 1);
            }
        }
    });
}
// Ctrl+Tab and Ctrl+Page Down step forward, with Shift or Ctrl+Page Up backward, wrapping
// round, whichever control has the keys: the title field, a box, the tab strip itself.
TEST_F(PropertiesTest, CtrlTabStepsThroughTheTabsFromAnyControl) {
    showWith([](frmProperties &d) {
        struct Step {
            QWidget *from;
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            int tab;
        };
        // The rows are one walk and cannot be reordered: from tab 1 to 2, 3, round to 1, back
        // round to 3, then 2. Each "from" control lies on the panel in front at that moment, or is
        // the strip itself. Key_Backtab is what Qt delivers for Shift+Tab.
        const Step steps[] = {
            {d.Tabs->bar(), Qt::Key_Tab, Qt::ControlModifier, 2},
            {d.optNoteSize[2], Qt::Key_PageDown, Qt::ControlModifier, 3},
            {d.txtTitle, Qt::Key_Tab, Qt::ControlModifier, 1},
            {d.cmdBackColour, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 3},
            {d.chkAlarm, Qt::Key_PageUp, Qt::ControlModifier, 2},
        };
        for (const Step &s : steps) {
            SCOPED_TRACE(s.from->objectName().toStdString());
            QTest::keyClick(s.from, s.key, s.modifiers);
            EXPECT_EQ(d.Tabs->SelectedIndex(), s.tab);
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(d.picPanels[i]->isEnabled(), i == s.tab - 1);
        }
        // Plain Tab still moves the focus, not the tab.
        QTest::keyClick(d.optNoteSize[1], Qt::Key_Tab);
        // Tab 2 is where the walk above ended, and the size option lies on its panel.
        EXPECT_EQ(d.Tabs->SelectedIndex(), 2);
    });
}
// The scenarios of a whole showing, from a prepared note to what the note is afterwards.
struct Scenario {
    const char *name;
    // Runs before the dialog opens, so what it puts into NoteState and the form is what the dialog
    // loads. The table lies outside the fixture and has no "this" to capture, so the fixture comes
    // in as a parameter.
    std::function<void(PropertiesTest &)> prepare;
    Script script;
    // Runs after the showing has ended and looks at the note only from outside the dialog.
    std::function<void(PropertiesTest &)> check;
};
// GoogleTest finds this by argument-dependent lookup and prints the name for a failing parameter;
// without it the message would show the raw bytes of the struct.
void PrintTo(const Scenario &s, std::ostream *os) {
    *os << s.name;
}

const Scenario kScenarios[] = {
    {"fresh note at Small, one letter typed into the title, OK: only the others group",
     [](PropertiesTest &t) {
         NoteState.NoteSize = 2;
         // A selection of mixed bold is the probe for the appearance group: carrying the sample
         // over would make the whole selection plain, so a first letter still bold proves that the
         // group did not run.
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
         // Starts maximised, so that the return to vbNormal is seen to come from applying the
         // preset.
         t.form.setWindowStateValue(frmMain::vbMaximized);
     },
     [](frmProperties &d) {
         EXPECT_TRUE(d.optNoteSize[4]->isChecked());
         // Loading option 4 is itself a change and marks the size group, so OK sizes the window
         // although the user edits only the title. With NoteSize 2, as in the scenario above,
         // loading leaves the window at 265 by 169.
         EXPECT_TRUE(d.SizeChanged);
         d.txtTitle->setText(QStringLiteral("Big"));
         d.cmdOK->click();
     },
     [](PropertiesTest &t) {
         // Large depends on the screen, so the expected size is computed for the current one; the
         // height is passed before the width.
         const SizePreset large = sizePreset(4, screenHeightTwips(), screenWidthTwips());
         EXPECT_EQ(t.form.WindowState(), frmMain::vbNormal);
         EXPECT_EQ(NoteState.SizeHeight, large.height);
         // A window has whole pixels, so its size in twips may miss the preset by up to one pixel,
         // 15 twips. NoteState keeps the preset exactly.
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
         // With Apply disabled OK carries nothing over. Had the others group run, the caption
         // would have been rebuilt from "Keep" with the alarm off and would have lost "(12:00)".
         EXPECT_EQ(t.form.Caption(), QStringLiteral("Keep (12:00)"));
         EXPECT_TRUE(frmProperties::instance().OthersChanged);
         EXPECT_FALSE(frmProperties::instance().SizeChanged);
     }},
    {"alarm 07:30 armed: fields and box loaded; box unchecked, OK disarms and keeps the time",
     [](PropertiesTest &t) {
         // An armed alarm lives in four places, the flag, the time, the caption's suffix and the
         // timer, and all four are set so that the note is consistent before loading.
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
         // Disarming clears the flag, the suffix and the timer but not the time.
         EXPECT_EQ(NoteState.AlarmTime, QStringLiteral("07:30"));
     }},
    {"no alarm: the fields show the clock and stay disabled", [](PropertiesTest &) {},
     [](frmProperties &d) {
         // The fields take their time from Clock, so 10 and 41 hold only while it gives 10:41.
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
         // A successful Apply disables itself and leaves the dialog open.
         EXPECT_FALSE(d.cmdApply->isEnabled());
         EXPECT_TRUE(d.window->isVisible());
     },
     [](PropertiesTest &t) {
         EXPECT_EQ(t.form.Caption(), QStringLiteral("Call (09:05)"));
         EXPECT_EQ(NoteState.AlarmTime, QStringLiteral("09:05"));
         EXPECT_TRUE(NoteState.AlarmOn && t.form.tmrAlarm->isActive());
     }},
    {"fields 9 and 5 at 09:05: armed as 09:05, it rings at the first tick",
     [](PropertiesTest &t) {
         t.form.setCaption(QStringLiteral("T"));
         // At 09:05:10 the minute of the alarm has already begun, so the alarm is due as soon as
         // it is armed.
         Clock::setSource([] { return QDateTime(QDate(2026, 12, 22), QTime(9, 5, 10)); });
     },
     [](frmProperties &d) {
         d.chkAlarm->setChecked(true);
         d.txtHour->setText(QStringLiteral("9"));
         d.txtMin->setText(QStringLiteral("5"));
         d.cmdOK->click();
     },
     [](PropertiesTest &t) {
         // Single digits are padded, 9 and 5 becoming 09:05, in the stored time and in the caption
         // alike.
         EXPECT_EQ(NoteState.AlarmTime, QStringLiteral("09:05"));
         EXPECT_EQ(t.form.Caption(), QStringLiteral("T (09:05)"));
         // qWaitFor runs the event loop, without which the timer could not tick. Ringing stops the
         // timer, takes the suffix off the caption and clears AlarmOn.
         EXPECT_TRUE(QTest::qWaitFor([&] { return !t.form.tmrAlarm->isActive(); }, 2000));
         EXPECT_EQ(t.form.Caption(), QStringLiteral("T"));
         EXPECT_FALSE(NoteState.AlarmOn);
     }},
    {"an hour 2x: refused naming the field, which takes the focus; nothing is applied",
     [](PropertiesTest &t) { t.form.setCaption(QStringLiteral("T")); },
     [](frmProperties &d) {
         // Starts away from the Others tab, so the refusal has to bring that tab to the front
         // before the hour field can take the focus.
         d.Tabs->setSelectedIndex(1);
         d.chkAlarm->setChecked(true);
         d.txtTitle->setText(QStringLiteral("New"));
         d.txtHour->setText(QStringLiteral("2x"));
         d.cmdOK->click();
         EXPECT_TRUE(d.window->isVisible());
         EXPECT_EQ(d.Tabs->SelectedIndex(), 3);
         EXPECT_EQ(d.window->focusWidget(), d.txtHour);
         EXPECT_TRUE(d.cmdApply->isEnabled());
         // The new title was valid, yet the caption is still "T": the fields are checked before
         // anything is written, so a refusal leaves no half-applied group.
         EXPECT_EQ(frmMain::instance()->Caption(), QStringLiteral("T"));
         // Each field is checked; a minute of 60 is refused the same way, then 21:30 is kept.
         d.txtHour->setText(QStringLiteral("21"));
         d.txtMin->setText(QStringLiteral("60"));
         d.cmdApply->click();
         EXPECT_EQ(d.window->focusWidget(), d.txtMin);
         d.txtMin->setText(QStringLiteral("30"));
         d.cmdOK->click();
     },
     [](PropertiesTest &t) {
         // One message for the hour and one for the minute; the final OK with 21:30 adds none.
         ASSERT_EQ(t.note.messages.calls.size(), 2u);
         EXPECT_EQ(t.note.messages.calls[0].text,
                   QStringLiteral("The alarm hour must be a number from 0 to 23."));
         EXPECT_EQ(t.note.messages.calls[0].title, QStringLiteral("Note Properties"));
         EXPECT_EQ(t.note.messages.calls[1].text,
                   QStringLiteral("The alarm minute must be a number from 0 to 59."));
         EXPECT_EQ(t.form.Caption(), QStringLiteral("New (21:30)"));
         EXPECT_TRUE(NoteState.AlarmOn && t.form.tmrAlarm->isActive());
     }},
    {"a title pasted with line breaks: spaces in the field, and the note file reads back",
     [](PropertiesTest &) { QApplication::clipboard()->setText(QStringLiteral("Call\nhome")); },
     [](frmProperties &d) {
         d.txtTitle->selectAll();
         d.txtTitle->paste();
         EXPECT_EQ(d.txtTitle->text(), QStringLiteral("Call home"));
         // Pasting and setText are two ways into the field, and both turn breaks into spaces. A CR
         // LF pair counts as one break and gives one space, as does the lone CR.
         d.txtTitle->setText(QStringLiteral("Call\r\nhome\rnow"));
         EXPECT_EQ(d.txtTitle->text(), QStringLiteral("Call home now"));
         d.cmdOK->click();
     },
     [](PropertiesTest &t) {
         EXPECT_EQ(t.form.Caption(), QStringLiteral("Call home now"));
         const NoteFileParse back = parseNoteFile(noteFileBytes(t.form));
         EXPECT_TRUE(back.complete());
         EXPECT_EQ(back.record.caption, QStringLiteral("Call home now"));
     }},
    {"on top: loading takes the note out of the band; Apply sets OnTop from the box",
     [](PropertiesTest &t) {
         NoteState.OnTop = true;
         SetOnTop(t.form);
         // Checked first, since a note that never reached the band would also pass the later check
         // that loading took it out.
         ASSERT_TRUE(isInTopmostBand(t.form));
     },
     [](frmProperties &d) {
         EXPECT_FALSE(isInTopmostBand(*frmMain::instance())) << "out of the band while open";
         EXPECT_TRUE(d.chkOnTop->isChecked());
         d.chkOnTop->setChecked(false);
         d.cmdOK->click();
     },
     [](PropertiesTest &) { EXPECT_FALSE(NoteState.OnTop); }},
    {"Cancel after a chosen preset: NoteState keeps it, the window does not follow",
     [](PropertiesTest &) { NoteState.NoteSize = 2; },
     [](frmProperties &d) {
         d.optNoteSize[4]->setChecked(true);
         d.cmdCancel->click();
     },
     [](PropertiesTest &t) {
         // The choice was written to NoteState when the option was checked, and Cancel does not
         // take it back; only the window's size waits for Apply or OK.
         EXPECT_EQ(NoteState.NoteSize, 4);
         EXPECT_FALSE(NoteState.SizeMinimised || NoteState.SizeMaximised);
         EXPECT_EQ(t.form.size(), QSize(265, 169));
     }},
};

class PropertiesScenario : public PropertiesTest, public testing::WithParamInterface<Scenario> {};

// The order is fixed: prepare must come before the dialog loads, and check after the showing is
// over. An ASSERT that fails inside one of the three leaves only that function, and the next still
// runs.
TEST_P(PropertiesScenario, Run) {
    const Scenario &s = GetParam();
    SCOPED_TRACE(s.name);
    s.prepare(*this);
    showWith(s.script);
    s.check(*this);
}

// GoogleTest allows only letters, digits and underscores in these names, so the sentence stays in
// the trace and the test is named by its index. Inserting a scenario renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Showing, PropertiesScenario, testing::ValuesIn(kScenarios),
                         [](const testing::TestParamInfo<Scenario> &info) {
                             return "Scenario" + std::to_string(info.index);
                         });
} // namespace
