// The note window's behaviour: the editor fills the client area, activation and focus
// re-apply always-on-top, a right click opens the popup menu, and the Ctrl-key hotkeys.
#include "QtPrinters.h"
#include "TestSupport.h"

#include "menu/frmMenu.h"
#include "note/NoteFileCommands.h"
#include "note/NoteState.h"
#include "note/frmMain.h"
#include "platform/system/Program.h"
#include "platform/system/Settings.h"
#include "platform/window/TopMost.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

namespace {
class Window : public ::testing::Test {
  protected:
    // Another (Ctrl+N, the menu's N) must never start the test program itself.
    Window() { setProgramExecutablePath(note.tempPath("no-such-program")); }
    NoteFixture note;
    frmMain &form() { return note.form(); }
    RichTextBox &body() { return *note.form().rtbBody; }
    void showAndActivate() {
        form().show();
        form().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    }
    static void activate(QWidget &w) {
        w.activateWindow();
        (void)QTest::qWaitFor([&] { return w.isActiveWindow(); }, 5000);
    }
};

TEST_F(Window, EditorCoversTheClientAreaAfterResizeMinimiseAndRestore) {
    form().show();
    form().resize(321, 123);
    EXPECT_EQ(body().geometry(), form().rect());
    form().showMinimized();
    form().showNormal();
    form().resize(400, 250);
    form().showMinimized();
    QApplication::processEvents();
    form().showNormal();
    QApplication::processEvents();
    EXPECT_EQ(body().geometry(), form().rect());
    form().showMaximized();
    QApplication::processEvents();
    EXPECT_EQ(body().geometry(), form().rect());
}

// Form_Activate puts the note into the topmost band while OnTop is set; switching OnTop
// between the steps shows whether it ran.
TEST_F(Window, ActivateRunsOnFirstShowAndBackFromADialogOnly) {
    NoteState.OnTop = true;
    showAndActivate();
    EXPECT_TRUE(isInTopmostBand(form()));
    EXPECT_TRUE(body().hasFocus());

    // Another program takes the activation and gives it back: no Form_Activate. A bare
    // window without a widget stands in for it: while it is active, no widget window is.
    NoteState.OnTop = false;
    {
        QWindow otherProgram;
        otherProgram.show();
        otherProgram.requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&otherProgram));
        ASSERT_EQ(QApplication::activeWindow(), nullptr);
        activate(form());
    }
    ASSERT_TRUE(form().isActiveWindow());
    EXPECT_TRUE(isInTopmostBand(form()));

    // A message box of the note is no form of its own: no Form_Activate after it either.
    {
        QMessageBox box;
        box.show();
        activate(box);
        ASSERT_TRUE(box.isActiveWindow());
    }
    activate(form());
    ASSERT_TRUE(form().isActiveWindow());
    EXPECT_TRUE(isInTopmostBand(form()));

    // A dialog form of the note closes: Form_Activate applies OnTop as it now stands.
    {
        QDialog dialog;
        dialog.show();
        activate(dialog);
        ASSERT_TRUE(dialog.isActiveWindow());
    }
    activate(form());
    ASSERT_TRUE(form().isActiveWindow());
    EXPECT_FALSE(isInTopmostBand(form()));
}

// A note read from a file saved on top is shown by its first show alone, as a bare start
// is, and that show's activation puts it into the band with the focus in the editor.
TEST_F(Window, ANoteLoadedOnTopIsActivatedAndOnTopAtItsFirstShow) {
    LoadNote(form(), note.dataPath(QStringLiteral("notes/shopping.not")));
    ASSERT_TRUE(NoteState.OnTop);
    EXPECT_FALSE(form().isVisible());
    EXPECT_FALSE(isInTopmostBand(form()));
    form().show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    EXPECT_TRUE(isInTopmostBand(form()));
    EXPECT_TRUE(body().hasFocus());
}

TEST_F(Window, GotFocusOfTheWindowItselfReappliesOnTopAndHandsTheFocusToTheEditor) {
    showAndActivate();
    ASSERT_FALSE(isInTopmostBand(form()));
    NoteState.OnTop = true;
    form().setFocus();
    EXPECT_TRUE(isInTopmostBand(form()));
    EXPECT_TRUE(body().hasFocus());
}

// Clicks `target` and watches for a popup menu while the click's handling runs: runs
// `whilePopped` once one is open, then closes every popup still open. Gives the popup seen.
// Runs `open`, which returns when a menu it opened closed; the popup seen meanwhile.
QWidget *watchPopup(QWidget *target, const std::function<void()> &open,
                    const std::function<void(QWidget *)> &whilePopped = {}) {
    QWidget *seen = nullptr;
    QTimer poll;
    poll.setInterval(10);
    const auto look = [&] {
        QWidget *popup = QApplication::activePopupWidget();
        if (!popup || seen) return;
        poll.stop();
        seen = popup;
        if (whilePopped) whilePopped(popup);
        for (int i = 0; i < 5 && QApplication::activePopupWidget(); ++i)
            QApplication::activePopupWidget()->close();
    };
    QObject::connect(&poll, &QTimer::timeout, target, look);
    poll.start();
    open();
    // Whatever the click or key posted has run once a call queued after it has.
    bool drained = false;
    QMetaObject::invokeMethod(
        target, [&] { drained = true; }, Qt::QueuedConnection);
    (void)QTest::qWaitFor([&] { return drained; }, 5000);
    look();
    poll.stop();
    return seen;
}

QWidget *clickAndWatchPopup(QWidget *target, Qt::MouseButton button, Qt::KeyboardModifiers mods,
                            const std::function<void(QWidget *)> &whilePopped = {}) {
    return watchPopup(
        target, [&] { QTest::mouseClick(target, button, mods, QPoint(20, 10)); }, whilePopped);
}

TEST_F(Window, RightButtonOpensThePopupMenuWhateverTheShiftKeysLeftAndMiddleNothing) {
    showAndActivate();
    QWidget *viewport = body().viewport();
    for (const Qt::KeyboardModifiers mods :
         {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier),
          Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier)}) {
        SCOPED_TRACE(int(mods));
        for (const Qt::MouseButton button : {Qt::LeftButton, Qt::MiddleButton}) {
            EXPECT_EQ(clickAndWatchPopup(viewport, button, mods), nullptr);
            EXPECT_FALSE(menuFormLoaded());
        }
        QCursor::setPos(form().mapToGlobal(QPoint(30, 40)));
        QWidget *popup = clickAndWatchPopup(viewport, Qt::RightButton, mods);
        ASSERT_TRUE(menuFormLoaded());
        EXPECT_EQ(popup, menuForm(form()).mnuRoot);
        EXPECT_EQ(menuForm(form()).mnuRoot->pos(), QCursor::pos());
        UnloadMenu();
    }
}

TEST_F(Window, ShiftF10AndTheMenuKeyOpenThePopupMenuAtTheCaretF10AloneNothing) {
    showAndActivate();
    body().setSelText("first line\r\nsecond");
    const QPoint caret = body().caretScreenPosition();
    const auto press = [this](Qt::Key key, Qt::KeyboardModifiers mods) {
        return watchPopup(&body(), [&] { QTest::keyClick(&body(), key, mods); });
    };
    EXPECT_EQ(press(Qt::Key_F10, Qt::NoModifier), nullptr);
    EXPECT_FALSE(menuFormLoaded());
    for (const auto &[key, mods] :
         {std::pair{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier)},
          std::pair{Qt::Key_Menu, Qt::KeyboardModifiers()}}) {
        SCOPED_TRACE(int(key));
        QWidget *popup = press(key, mods);
        ASSERT_TRUE(menuFormLoaded());
        EXPECT_EQ(popup, menuForm(form()).mnuRoot);
        EXPECT_EQ(menuForm(form()).mnuRoot->pos(), caret);
        UnloadMenu();
    }
}

TEST_F(Window, AnItemChosenInThePopupRunsItsCommandWhenTheMenuCloses) {
    showAndActivate();
    body().setSelText("to be blanked");
    // The mnemonics: N opens the Note submenu, K chooses Blank.
    clickAndWatchPopup(body().viewport(), Qt::RightButton, Qt::NoModifier, [](QWidget *root) {
        QTest::keyClick(root, Qt::Key_N);
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_K);
    });
    EXPECT_EQ(body().Text(), QString());
    EXPECT_TRUE(menuFormLoaded());
}

TEST_F(Window, UnloadingTheMenuFromAHandlerWhileItIsOpenWaitsUntilItHasClosed) {
    showAndActivate();
    QPointer<frmMenu> loaded;
    clickAndWatchPopup(body().viewport(), Qt::RightButton, Qt::NoModifier, [&](QWidget *) {
        loaded = &menuForm(form());
        loaded->mnuExit->trigger(); // stores the state and unloads, from inside the menu
        EXPECT_FALSE(menuFormLoaded());
        EXPECT_FALSE(loaded.isNull());
    });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(loaded.isNull());
    EXPECT_EQ(GetSetting("Quorvix", "Stikora", "HideKeys"), "False");
}

// --- Hotkeys -----------------------------------------------------------------------------

struct HotkeyCase {
    const char *name;
    Qt::Key key;
    // Checks what the key did to a note holding "Hotkey" (all selected) in a shown window.
    std::function<void(NoteFixture &)> check;
};

void expectDialog(NoteFixture &n, CommonDialogDriver::Kind kind, const char *title) {
    ASSERT_EQ(n.dialogs.calls.size(), 1u);
    EXPECT_EQ(n.dialogs.calls[0].kind, kind);
    EXPECT_EQ(n.dialogs.calls[0].dialogTitle, title);
}

const HotkeyCase kHotkeys[] = {
    {"B", Qt::Key_B, [](NoteFixture &n) { EXPECT_EQ(n.form().rtbBody->SelBold(), true); }},
    {"K", Qt::Key_K,
     [](NoteFixture &n) {
         EXPECT_EQ(n.form().rtbBody->Text(), QString());
         EXPECT_EQ(n.form().Caption(), "Stikora");
     }},
    {"L", Qt::Key_L,
     [](NoteFixture &n) { expectDialog(n, CommonDialogDriver::Kind::Open, "Open Stikora"); }},
    {"N", Qt::Key_N,
     [](NoteFixture &n) {
         ASSERT_EQ(n.messages.calls.size(), 1u); // the stand-in program file is missing
         EXPECT_TRUE(n.messages.calls[0].text.contains("no-such-program"));
     }},
    {"O", Qt::Key_O,
     [](NoteFixture &n) { expectDialog(n, CommonDialogDriver::Kind::Open, "Open Stikora"); }},
    {"Q", Qt::Key_Q,
     [](NoteFixture &) {
         EXPECT_EQ(GetSetting("Quorvix", "Stikora", "HideKeys"), "False");
         EXPECT_FALSE(menuFormLoaded());
     }},
    {"S", Qt::Key_S,
     [](NoteFixture &n) { expectDialog(n, CommonDialogDriver::Kind::Save, "Save Stikora As"); }},
    {"T", Qt::Key_T,
     [](NoteFixture &n) { expectDialog(n, CommonDialogDriver::Kind::Save, "Save Text As"); }},
    {"U", Qt::Key_U, [](NoteFixture &n) { EXPECT_EQ(n.form().rtbBody->SelUnderline(), true); }},
};

void PrintTo(const HotkeyCase &c, std::ostream *os) {
    *os << "Ctrl+" << c.name;
}

class Hotkey : public Window, public ::testing::WithParamInterface<std::tuple<HotkeyCase, bool>> {};

TEST_P(Hotkey, ReachesItsCommandAndLeavesNoCharacter) {
    const auto &[c, shift] = GetParam();
    showAndActivate();
    form().setCaption("Titled");
    body().setSelText("Hotkey");
    body().setSelStart(0);
    body().setSelLength(6);
    const Qt::KeyboardModifiers mods = shift ? Qt::ControlModifier | Qt::ShiftModifier
                                             : Qt::KeyboardModifiers(Qt::ControlModifier);

    QTest::keyClick(&body(), c.key, mods);

    c.check(note);
    EXPECT_FALSE(body().Text().contains(QChar(c.key - Qt::Key_A + 1)));
    if (c.key != Qt::Key_K) {
        EXPECT_EQ(body().Text(), "Hotkey");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Hotkey,
                         ::testing::Combine(::testing::ValuesIn(kHotkeys), ::testing::Bool()),
                         [](const auto &info) {
                             return std::string("Ctrl") + (std::get<1>(info.param) ? "Shift" : "") +
                                    std::get<0>(info.param).name;
                         });

TEST_F(Window, KeysOutsideTheTableTriggerNothing) {
    showAndActivate();
    body().setSelText("abc def");
    body().setSelStart(3);
    const QByteArray rtf = body().TextRTF();
    // Ctrl+I (9), Ctrl+M (13), and the X11 bindings Ctrl+E, Ctrl+H, Ctrl+W would act in a
    // plain Qt editor; Alt+X would type "x".
    for (const Qt::Key key : {Qt::Key_I, Qt::Key_M, Qt::Key_E, Qt::Key_H, Qt::Key_W, Qt::Key_D})
        QTest::keyClick(&body(), key, Qt::ControlModifier);
    // Alt+letter types nothing either, with Shift too (Ctrl+Alt is AltGr on Windows: typing).
    for (const Qt::Key key : {Qt::Key_X, Qt::Key_C, Qt::Key_2})
        for (const Qt::KeyboardModifiers mods :
             {Qt::KeyboardModifiers(Qt::AltModifier), Qt::AltModifier | Qt::ShiftModifier})
            QTest::keyClick(&body(), key, mods);
    EXPECT_EQ(body().TextRTF(), rtf);
    EXPECT_EQ(body().SelStart(), 3);
    EXPECT_TRUE(note.dialogs.calls.empty());
    EXPECT_TRUE(note.messages.calls.empty());
    EXPECT_FALSE(menuFormLoaded());
}

TEST_F(Window, BoldAndUnderlineToggleAUniformSelectionAndLeaveAMixedOneAsItIs) {
    showAndActivate();
    body().setSelText("plain bold");
    body().setSelStart(6);
    body().setSelLength(4);
    body().setSelBold(true);

    // Mixed: "plain bold" is part bold.
    body().setSelStart(0);
    body().setSelLength(10);
    const QByteArray before = body().TextRTF();
    QTest::keyClick(&body(), Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(body().TextRTF(), before);
    EXPECT_EQ(body().SelBold(), std::nullopt);
    body().setSelStart(0);
    body().setSelLength(10);
    body().setSelUnderline(true);
    body().setSelStart(0);
    body().setSelLength(3);
    body().setSelUnderline(false);
    body().setSelLength(10);
    const QByteArray mixedUnderline = body().TextRTF();
    QTest::keyClick(&body(), Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(body().TextRTF(), mixedUnderline);

    // Entirely bold becomes not bold; no bold becomes bold.
    body().setSelStart(6);
    body().setSelLength(4);
    QTest::keyClick(&body(), Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(body().SelBold(), false);
    body().setSelStart(0);
    body().setSelLength(5);
    QTest::keyClick(&body(), Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(body().SelBold(), true);
}

TEST_F(Window, EditingKeysNamedInTheMenuKeepTheEditorsBehaviour) {
    showAndActivate();
    QTest::keyClicks(&body(), "one two");
    QTest::keyClick(&body(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(body().SelLength(), 7);
    QTest::keyClick(&body(), Qt::Key_Delete);
    EXPECT_EQ(body().Text(), QString());
    QTest::keyClick(&body(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(body().Text(), "one two");
}
} // namespace
