// The popup menu's tree, its captions in both Hide Hotkeys states, the stored HideKeys value
// through Ctrl+Q and Exit, and the items reaching their commands whatever has the focus.
#include "QtPrinters.h"
#include "TestSupport.h"

#include "menu/EditCommands.h"
#include "menu/HelpCommand.h"
#include "menu/frmMenu.h"
#include "note/frmMain.h"
#include "platform/a11y/Accessibility.h"
#include "platform/editor/Clipboard.h"
#include "platform/editor/RichTextBox.h"
#include "platform/system/Clock.h"
#include "platform/system/Program.h"
#include "platform/system/Settings.h"
#include "platform/text/Formatting.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Passed as the default to GetSetting, so an absent value reads as this text and cannot be taken
// for a stored "True" or "False".
const char *const kMissing = "<missing>";

class Menu : public ::testing::Test {
  protected:
    NoteFixture note;
    // Reads the setting again at each call, so a test sees what is stored now, not what a loaded
    // menu form holds in its check mark.
    QString stored() const {
        return GetSetting("Quorvix", "Stikora", "HideKeys", QString::fromUtf8(kMissing));
    }
    void store(const char *value) { SaveSetting("Quorvix", "Stikora", "HideKeys", value); }
    // The key goes to the note's editor, not to the menu, so Ctrl+Q is tested on the path it takes
    // while no menu is open.
    void pressCtrl(Qt::Key key) { QTest::keyClick(note.form().rtbBody, key, Qt::ControlModifier); }
};

// One line per item: level, object name, caption, "sep" / "hidden" / "sub" marks.
QStringList describe(const QMenu &menu, int level) {
    QStringList lines;
    for (QAction *a : menu.actions()) {
        QString line = QString::number(level) + ' ' + a->objectName();
        // The Edit items share one object name, so the index property tells them apart, as in
        // "mnuClipBoard(3)".
        if (a->objectName() == "mnuClipBoard") line += '(' + a->property("index").toString() + ')';
        if (a->isSeparator())
            line += " sep";
        else
            line += " \"" + a->text() + '"';
        // Hidden items stay in the list with a mark rather than being skipped, so the expected
        // tree also pins where RSep2 and mnuExit sit.
        if (!a->isVisible()) line += " hidden";
        if (a->isCheckable()) line += " checkable";
        lines << line;
        // Walks depth first: a submenu's items follow its own line at once, one level deeper. "1
        // mnuFile" is thus followed by "2 mnuAnother", and "1 mnuEdit" comes only after the last
        // Note item.
        if (a->menu()) lines += describe(*a->menu(), level + 1);
    }
    return lines;
}

TEST_F(Menu, TreeInDisplayOrderWithHiddenItemsAndNoAccelerators) {
    store("True"); // base captions alone
    frmMenu &m = menuForm(note.form());
    EXPECT_EQ(m.windowTitle(), "Menu");
    EXPECT_FALSE(m.isVisible());
    EXPECT_EQ(m.mnuRoot->title(), "&Menu");
    const QStringList expected = {
        "1 mnuProperties \"P&roperties...\"",
        "1 RSep1 sep",
        "1 mnuFile \"&Note\"",
        "2 mnuAnother \"A&nother\"",
        "2 mnuNew \"Blan&k\"",
        "2 mnuFileSep1 sep",
        "2 mnuLoad \"&Open...\"",
        "2 mnuSave \"&Save As...\"",
        "2 mnuSaveText \"Save &Text...\"",
        "2 mnuFileSep2 sep",
        "2 mnuHideKeys \"Hide &Hotkeys\" checkable",
        "1 mnuEdit \"&Edit\"",
        "2 mnuClipBoard(0) \"&Undo\"",
        "2 mnuClipBoard(1) sep",
        "2 mnuClipBoard(2) \"Cu&t\"",
        "2 mnuClipBoard(3) \"&Copy\"",
        "2 mnuClipBoard(4) \"&Paste\"",
        "2 mnuClipBoard(5) \"&Delete\"",
        "2 mnuClipBoard(6) sep",
        "2 mnuClipBoard(7) \"Select &All\"",
        "1 mnuInsert \"&Insert\"",
        "2 mnuDate \"&Date\"",
        "2 mnuTime \"&Time\"",
        "1 mnuHelp \"&Help\"",
        "2 mnuUsing \"&Using Stikora...\"",
        "2 HSep1 sep",
        "2 mnuAbout \"&About...\"",
        "1 RSep2 sep hidden",
        "1 mnuExit \"E&xit\" hidden",
    };
    EXPECT_EQ(describe(*m.mnuRoot, 1), expected);
    // The search is recursive, so the submenus' actions are covered too. The key names a user sees
    // are caption text after a tab, and no action may carry a real QAction shortcut besides.
    for (QAction *a : m.findChildren<QAction *>()) {
        SCOPED_TRACE(a->objectName().toStdString());
        EXPECT_TRUE(a->shortcut().isEmpty());
        EXPECT_TRUE(a->isEnabled() || !a->isVisible()); // Qt disables what it hides
    }
}

struct Caption {
    const char *name;
    int index; // mnuClipBoard's index, else -1
    const char *base;
    const char *shortcut; // nullptr: never carries one
};

// Separators are left out, which is why the indices 1 and 6 are absent. The rows with nullptr
// matter as well: they check that nothing is appended to these captions even while the shortcuts
// are shown.
const Caption kCaptions[] = {
    {"mnuAnother", -1, "A&nother", "Ctrl+N"},
    {"mnuNew", -1, "Blan&k", "Ctrl+K"},
    {"mnuLoad", -1, "&Open...", "Ctrl+O"},
    {"mnuSave", -1, "&Save As...", "Ctrl+S"},
    {"mnuSaveText", -1, "Save &Text...", "Ctrl+T"},
    {"mnuClipBoard", 0, "&Undo", "Ctrl+Z"},
    {"mnuClipBoard", 2, "Cu&t", "Ctrl+X"},
    {"mnuClipBoard", 3, "&Copy", "Ctrl+C"},
    {"mnuClipBoard", 4, "&Paste", "Ctrl+V"},
    {"mnuClipBoard", 5, "&Delete", "Del"},
    {"mnuClipBoard", 7, "Select &All", "Ctrl+A"},
    {"mnuProperties", -1, "P&roperties...", nullptr},
    {"mnuHideKeys", -1, "Hide &Hotkeys", nullptr},
    {"mnuDate", -1, "&Date", nullptr},
    {"mnuTime", -1, "&Time", nullptr},
    {"mnuUsing", -1, "&Using Stikora...", nullptr},
    {"mnuAbout", -1, "&About...", nullptr},
};

// A search by name could not choose among the mnuClipBoard items, so those are taken from the
// array by index. For the others a wrong name gives null, which expectCaptions asserts against.
QAction *item(frmMenu &m, const Caption &c) {
    if (c.index >= 0) return m.mnuClipBoard[c.index];
    return m.findChild<QAction *>(QString::fromUtf8(c.name));
}

// A failed ASSERT in here leaves only this helper: the remaining captions go unchecked, but the
// calling test carries on.
void expectCaptions(frmMenu &m, bool shortcutsShown) {
    for (const Caption &c : kCaptions) {
        SCOPED_TRACE(std::string(c.name) + (c.index >= 0 ? std::to_string(c.index) : ""));
        QAction *a = item(m, c);
        ASSERT_NE(a, nullptr);
        QString expected = QString::fromUtf8(c.base);
        // QMenu sets the text after a tab apart in its shortcut column. Index 5 is expected as
        // "&Delete", tab, "Del" when shown, and as plain "&Delete" when hidden.
        if (c.shortcut && shortcutsShown) expected += "\t" + QString::fromUtf8(c.shortcut);
        EXPECT_EQ(a->text(), expected);
    }
}

// A reader hears an item by its caption alone, its shortcut text as its key binding; a
// submenu's item holds its menu; Hide Hotkeys is a check box, checked or not.
TEST_F(Menu, ReaderHearsCaptionsKeysAndTheCheckMark) {
    // The shortcuts must be in the captions at the start, so that the click on Hide Hotkeys
    // further down has something to take away.
    store("False");
    // Comes before the first query below, because Qt keeps the interface it once made for an
    // object and would go on handing out that one.
    installAccessibleInterfaces();
    frmMenu &m = menuForm(note.form());
    // Goes through the menu's own interface instead of asking for the action directly, so an item
    // is found only if its menu reports it as a child. Null means the menu does not.
    const auto item = [](QMenu *menu, QAction *action) -> QAccessibleInterface * {
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(menu);
        for (int i = 0; i < list->childCount(); ++i)
            if (list->child(i)->object() == action) return list->child(i);
        return nullptr;
    };
    QAccessibleInterface *another = item(m.mnuFile, m.mnuAnother);
    ASSERT_TRUE(another);
    EXPECT_EQ(another->text(QAccessible::Name), "Another");
    EXPECT_EQ(another->text(QAccessible::Accelerator), "Ctrl+N");
    // The binding in the readers' form: access key, path, shortcut.
    const auto binding = [&](QMenu *menu, QAction *action) {
        // value(0) gives an empty string for an empty list, so an item without a binding fails the
        // comparison rather than reading past the end.
        QAccessibleActionInterface *acts = item(menu, action)->actionInterface();
        return acts->keyBindingsForAction(acts->actionNames().value(0)).value(0);
    };
    // The first n is the mnemonic of "A&nother", the empty middle is the path, and the last part
    // is "Ctrl+N" respelled.
    EXPECT_EQ(binding(m.mnuFile, m.mnuAnother), "n;;<Control>n");
    EXPECT_EQ(binding(m.mnuEdit, m.mnuClipBoard[5]), "d;;Delete");
    EXPECT_EQ(another->role(), QAccessible::MenuItem);
    // A submenu is entered in its parent through its menuAction(), so that action is looked up in
    // mnuRoot; the QMenu itself is expected as the item's one child.
    QAccessibleInterface *note = item(m.mnuRoot, m.mnuFile->menuAction());
    ASSERT_TRUE(note);
    EXPECT_EQ(note->text(QAccessible::Name), "Note");
    EXPECT_TRUE(note->state().hasPopup);
    ASSERT_EQ(note->childCount(), 1);
    EXPECT_EQ(note->child(0)->object(), m.mnuFile);
    QAccessibleInterface *hide = item(m.mnuFile, m.mnuHideKeys);
    ASSERT_TRUE(hide);
    EXPECT_EQ(hide->role(), QAccessible::CheckBox);
    // Its menu counts it among its children: a reader drops an object its parent does not.
    EXPECT_EQ(hide->parent()->indexOfChild(hide), m.mnuFile->actions().indexOf(m.mnuHideKeys));
    EXPECT_FALSE(hide->state().checked);
    // The handler is called directly and flips the check mark itself. The interfaces fetched
    // earlier are kept and read again, which shows that they follow the action's present state and
    // do not hold a copy.
    m.mnuHideKeys_Click();
    EXPECT_TRUE(hide->state().checked);
    EXPECT_EQ(another->text(QAccessible::Name), "Another");
    EXPECT_EQ(another->text(QAccessible::Accelerator), "");
    EXPECT_EQ(binding(m.mnuFile, m.mnuAnother), "n;;") << "the access key stays";
}

TEST_F(Menu, CaptionsFollowTheStoredValueWhenTheFormLoads) {
    struct {
        const char *stored; // nullptr: none stored
        bool checked;
    } const cases[] = {{nullptr, false}, {"False", false}, {"True", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "none stored");
        // Without this the second and third case would get the form already loaded, with its old
        // check mark, and the newly stored value would not be read.
        UnloadMenu();
        if (c.stored) store(c.stored);
        frmMenu &m = menuForm(note.form());
        EXPECT_EQ(m.mnuHideKeys->isChecked(), c.checked);
        expectCaptions(m, !c.checked);
        // Loading reads the value and writes nothing.
        EXPECT_EQ(stored(), QString::fromUtf8(c.stored ? c.stored : kMissing));
    }
}

TEST_F(Menu, HideHotkeysClickedTwiceGivesBackTheCaptionsAndStoresNothing) {
    frmMenu &m = menuForm(note.form());
    m.mnuHideKeys->trigger();
    EXPECT_TRUE(m.mnuHideKeys->isChecked());
    expectCaptions(m, false);
    m.mnuHideKeys->trigger();
    EXPECT_FALSE(m.mnuHideKeys->isChecked());
    expectCaptions(m, true);
    // Toggling changes only the loaded form. The value is written when the form is left through
    // Ctrl+Q or Exit, as the next tests show.
    EXPECT_EQ(stored(), kMissing);
}

TEST_F(Menu, CtrlQStoresTheToggledStateUnloadsAndTheNextLoadShowsIt) {
    note.form().show();
    menuForm(note.form()).mnuHideKeys->trigger();
    pressCtrl(Qt::Key_Q);
    EXPECT_EQ(stored(), "True");
    EXPECT_FALSE(menuFormLoaded());
    EXPECT_TRUE(note.form().isVisible()); // the note stays open
    // The form was unloaded, so menuForm builds a new one here; its check mark can only come from
    // the "True" just stored.
    EXPECT_TRUE(menuForm(note.form()).mnuHideKeys->isChecked());
    expectCaptions(menuForm(note.form()), false);
}

TEST_F(Menu, CtrlQBeforeTheMenuWasOpenedWritesBackWhatWasStored) {
    struct {
        const char *stored;
        const char *written;
    } const cases[] = {{nullptr, "False"}, {"True", "True"}, {"False", "False"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "none stored");
        if (c.stored) store(c.stored);
        ASSERT_FALSE(menuFormLoaded());
        // The Shift pass starts from what the plain pass wrote and must write the same again.
        // Stored "True" stays "True" both times, so Ctrl+Q saves the state and does not toggle it.
        for (const Qt::KeyboardModifiers mods : {Qt::KeyboardModifiers(Qt::ControlModifier),
                                                 Qt::ControlModifier | Qt::ShiftModifier}) {
            QTest::keyClick(note.form().rtbBody, Qt::Key_Q, mods);
            EXPECT_EQ(stored(), c.written);
            EXPECT_FALSE(menuFormLoaded());
        }
    }
}

TEST_F(Menu, ExitStoresTheCheckMarkAndUnloads) {
    menuForm(note.form()).mnuHideKeys->trigger();
    menuForm(note.form()).mnuExit_Click();
    EXPECT_EQ(stored(), "True");
    EXPECT_FALSE(menuFormLoaded());
    // This newly loaded form starts checked from the stored "True", so a single trigger unchecks
    // it and Exit then writes "False".
    menuForm(note.form()).mnuHideKeys->trigger();
    menuForm(note.form()).mnuExit_Click();
    EXPECT_EQ(stored(), "False");
    UnloadMenu(); // not loaded: nothing happens
    EXPECT_FALSE(menuFormLoaded());
}

TEST_F(Menu, NoteItemsReachTheirCommands) {
    RichTextBox &body = *note.form().rtbBody;
    body.setSelText("text");
    frmMenu &m = menuForm(note.form());

    m.mnuSave->trigger();
    m.mnuSaveText->trigger();
    m.mnuLoad->trigger();
    // The driver records calls in the order they were made, so the indices below follow the three
    // triggers above: Save, Save Text, Open.
    ASSERT_EQ(note.dialogs.calls.size(), 3u);
    EXPECT_EQ(note.dialogs.calls[0].dialogTitle, "Save Stikora As");
    EXPECT_EQ(note.dialogs.calls[1].dialogTitle, "Save Text As");
    EXPECT_EQ(note.dialogs.calls[2].kind, CommonDialogDriver::Kind::Open);

    // Points Another at a program that does not exist. Starting it fails with a message naming the
    // path, and no second copy of the test program is launched.
    setProgramExecutablePath(note.tempPath("absent/stikora"));
    m.mnuAnother->trigger();
    ASSERT_EQ(note.messages.calls.size(), 1u);
    EXPECT_TRUE(note.messages.calls[0].text.contains("absent"));

    // Comes last because Blank empties the note.
    m.mnuNew->trigger();
    EXPECT_EQ(body.Text(), QString());
}

class MenuItems : public ::testing::Test {
  protected:
    // The note member already exists when this body runs, so rtb() can be used. The clipboard
    // outlives a single test and is cleared first. The clock source captures nothing, so it does
    // not depend on this fixture's lifetime.
    MenuItems() {
        Clipboard::clear();
        Clock::setSource([] { return QDateTime(QDate(2026, 12, 22), QTime(17, 5, 9)); });
        rtb().setSelText("note text");
    }
    RichTextBox &rtb() { return *note.form().rtbBody; }
    // Runs the item and closes the modal window it opens; gives that window's name.
    QString modalOf(QAction *item) {
        // Stays empty if no modal window is seen, and then fails the caller's comparison with a
        // form name.
        QString seen;
        runWhileModal([item] { item->trigger(); },
                      [&seen](QWidget &modal) { seen = modal.objectName(); });
        return seen;
    }
    NoteFixture note;
};

TEST_F(MenuItems, EditItemsWorkOnTheNoteWhateverHasTheFocus) {
    // A second editor that has its own text and could take the same edit commands. If an item went
    // to the focused widget, "other" would change, which the last check would show.
    QLineEdit elsewhere;
    elsewhere.setText("other");
    elsewhere.show();
    elsewhere.activateWindow();
    elsewhere.setFocus();
    frmMenu &m = menuForm(note.form());

    m.mnuClipBoard[kEditSelectAll]->trigger();
    EXPECT_EQ(rtb().SelLength(), 9);
    m.mnuClipBoard[kEditCopy]->trigger();
    EXPECT_EQ(Clipboard::formats(), rtfMimeTypes());
    m.mnuClipBoard[kEditDelete]->trigger();
    EXPECT_EQ(rtb().Text(), QString());
    m.mnuClipBoard[kEditPaste]->trigger();
    // The second paste lands behind the first, giving the text twice. The Undo that follows takes
    // back one copy only, so each paste must be an undo step of its own.
    m.mnuClipBoard[kEditPaste]->trigger();
    EXPECT_EQ(rtb().Text(), QStringLiteral("note textnote text"));
    m.mnuClipBoard[kEditUndo]->trigger();
    EXPECT_EQ(rtb().Text(), QStringLiteral("note text"));
    // Cut works on the selection, so the text left by Undo has to be selected again first.
    m.mnuClipBoard[kEditSelectAll]->trigger();
    m.mnuClipBoard[kEditCut]->trigger();
    EXPECT_EQ(rtb().Text(), QString());
    EXPECT_TRUE(Clipboard::hasRtf());
    EXPECT_EQ(elsewhere.text(), QStringLiteral("other"));
}

TEST_F(MenuItems, InsertHelpAboutAndPropertiesReachTheirCommands) {
    note.form().show();
    note.form().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&note.form()));
    rtb().SetFocus();
    // Puts the caret before "note text". Each insertion leaves the caret behind what it inserted,
    // so the date comes first, then the time, then the old text.
    rtb().setSelStart(0);
    frmMenu &m = menuForm(note.form());
    m.mnuDate->trigger();
    m.mnuTime->trigger();
    EXPECT_EQ(rtb().Text(), standardDateText(QDate(2026, 12, 22)) +
                                standardTimeText(QTime(17, 5, 9)) + QStringLiteral("note text"));

    // No help file beside the test program.
    ASSERT_FALSE(QFile::exists(helpFilePath()));
    m.mnuUsing->trigger();
    ASSERT_EQ(note.messages.calls.size(), 1u);
    EXPECT_EQ(note.messages.calls[0].title, QStringLiteral("Using Stikora..."));

    EXPECT_EQ(modalOf(m.mnuAbout), QStringLiteral("frmAboutBox"));
    EXPECT_EQ(modalOf(m.mnuProperties), QStringLiteral("frmProperties"));
    // Both windows must be closed by now, since a modal window left open would block input to the
    // note.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
} // namespace
