// The popup menu's Edit, Insert and Help commands: the clipboard in its two formats, the
// editor's own copy and paste, date and time into the focused control, and the help file.
#include "TestSupport.h"

#include "menu/EditCommands.h"
#include "menu/HelpCommand.h"
#include "menu/InsertCommands.h"
#include "menu/frmMenu.h"
#include "note/frmMain.h"
#include "platform/AppInfo.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/editor/Clipboard.h"
#include "platform/editor/DocumentLoad.h"
#include "platform/editor/RichTextBox.h"
#include "platform/rtf/RtfDocument.h"
#include "platform/system/Clock.h"
#include "platform/system/Program.h"
#include "platform/system/StartProgram.h"
#include "platform/text/Formatting.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextTable>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
// Checks the popup menu's commands against real widgets and the application's clipboard. EditTest
// starts with an empty clipboard and one text box; its tests set text and selection, run a command
// and then read both the box and the clipboard. InsertTest shows a window with two input controls
// under a fixed clock, because the date and time go to whichever has the focus. HelpTest swaps the
// starting of programs for a recorder, so no viewer opens, and the guide test compares the built
// help page with the live menu.
void putOnClipboard(std::initializer_list<std::pair<const char *, QByteArray>> formats) {
    auto *data = new QMimeData;
    for (const auto &[type, bytes] : formats)
        data->setData(QLatin1String(type), bytes);
    // The clipboard takes ownership of the object and replaces its whole content, so all formats
    // go into one object first.
    QGuiApplication::clipboard()->setMimeData(data);
}

class EditTest : public ::testing::Test {
  protected:
    // The clipboard belongs to the application and outlives the fixture, so without this a test
    // could read what an earlier one left.
    EditTest() { Clipboard::clear(); }
    // The box holding `text`, with [start, start + length) selected.
    void fill(const QString &text, int start, int length) {
        box.setSelText(text);
        box.setSelStart(start);
        box.setSelLength(length);
    }
    RichTextBox box;
};

TEST_F(EditTest, ClipboardCarriesRtfAloneAndClears) {
    const QByteArray rtf = "{\\rtf1\\ansi {\\b bold}\\par }";
    Clipboard::setRtf(rtf);
    EXPECT_TRUE(Clipboard::hasRtf());
    EXPECT_FALSE(Clipboard::hasText());
    EXPECT_EQ(Clipboard::formats(), rtfMimeTypes());
    EXPECT_EQ(Clipboard::rtf(), rtf);
    for (const QString &type : rtfMimeTypes())
        EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->data(type), rtf) << type.toStdString();

    Clipboard::clear();
    EXPECT_FALSE(Clipboard::hasRtf());
    EXPECT_FALSE(Clipboard::hasText());
    EXPECT_TRUE(Clipboard::formats().isEmpty());

    // RTF under only one of its MIME types is read as well.
    putOnClipboard({{"application/rtf", rtf}});
    EXPECT_TRUE(Clipboard::hasRtf());
    EXPECT_EQ(Clipboard::rtf(), rtf);
}

TEST_F(EditTest, CopyOffersOnlyTheSelectionAsRtf) {
    fill("hello world", 6, 5);
    // Old plain text is there first, so the checks also show that a copy replaces the clipboard's
    // content and does not add RTF beside it.
    QGuiApplication::clipboard()->setText("old");
    editCopy(box);
    EXPECT_EQ(Clipboard::formats(), rtfMimeTypes());
    EXPECT_FALSE(Clipboard::hasText());
    EXPECT_EQ(Clipboard::rtf(), box.SelRTF());
    EXPECT_EQ(box.Text(), QStringLiteral("hello world"));
}

TEST_F(EditTest, CutCopiesThenDeletesAndWithNoSelectionDeletesNothing) {
    fill("hello world", 5, 0);
    QGuiApplication::clipboard()->setText("old");
    // The cut still stores whatever SelRTF gives for an empty selection, so the old text is lost
    // from the clipboard even though the box keeps all its text.
    const QByteArray emptySelection = box.SelRTF();
    editCut(box);
    EXPECT_EQ(Clipboard::formats(), rtfMimeTypes());
    EXPECT_EQ(Clipboard::rtf(), emptySelection);
    EXPECT_EQ(box.Text(), QStringLiteral("hello world"));

    box.setSelStart(5);
    box.setSelLength(6);
    const QByteArray selection = box.SelRTF();
    editCut(box);
    EXPECT_EQ(Clipboard::rtf(), selection);
    EXPECT_EQ(box.Text(), QStringLiteral("hello"));
}

TEST_F(EditTest, DeleteLeavesTheClipboardAlone) {
    // A line break counts as one position although Text() returns it as two characters. Start 2
    // and length 3 therefore cover `e`, the break and `t`, which leaves `on` and `wo`; counted in
    // characters the result would be `ontwo`.
    fill("one\r\ntwo", 2, 3);
    QGuiApplication::clipboard()->setText("kept");
    editDelete(box);
    EXPECT_EQ(box.Text(), QStringLiteral("onwo"));
    EXPECT_EQ(Clipboard::text(), QStringLiteral("kept"));
}

TEST_F(EditTest, PastePlainTextWithoutFormatsAndNothingWhenEmpty) {
    editPaste(box);
    EXPECT_EQ(box.Text(), QString());

    QGuiApplication::clipboard()->setText("plain\nline");
    editPaste(box);
    EXPECT_EQ(box.Text(), QStringLiteral("plain\r\nline"));
    editSelectAll(box);
    EXPECT_EQ(box.SelBold(), false);
    EXPECT_EQ(box.SelItalic(), false);
    EXPECT_EQ(box.SelUnderline(), false);
    EXPECT_EQ(box.SelStrikeThru(), false);

    // Replaces the selection, in the format of the selection's first character.
    box.setSelStart(6);
    // The break after `plain` is position 5, so 6 to 9 is `line`. Only the second line turns bold
    // and the first character of the whole text stays plain, which is why the pasted `flat` must
    // come out not bold.
    box.setSelLength(4);
    box.setSelBold(true);
    editSelectAll(box);
    QGuiApplication::clipboard()->setText("flat");
    editPaste(box);
    EXPECT_EQ(box.Text(), QStringLiteral("flat"));
    editSelectAll(box);
    EXPECT_EQ(box.SelBold(), false);
}

TEST_F(EditTest, PastePrefersRtfOverPlainText) {
    putOnClipboard({{"text/plain", "plain words"}, {"text/rtf", "{\\rtf1\\ansi rtf words\\par }"}});
    editPaste(box);
    // The closing \par must not add a line break to the text.
    EXPECT_EQ(box.Text(), QStringLiteral("rtf words"));
}

// A paste longer than a note takes is refused whole, RTF and plain text alike, and the text
// stays as it was; one at the bound goes in. Text longer than one step goes in as a document
// of its own (LongTextPasteIsOneStepToUndo, LongRtfPaste...).
TEST_F(EditTest, PasteLongerThanTheBoundIsRefusedWithAMessage) {
    RecordedMessages messages;
    fill("kept", 0, 4);
    const QByteArray longest(200000, 'x');
    const QByteArray longestText(RichTextBox::kMaxTextPasteCharacters, 'x');
    const char *const tooLong = "The clipboard holds 16,777,217 characters of text; a note takes "
                                "at most 16,777,216 in one paste. Nothing was pasted.";
    const struct {
        const char *type;
        QByteArray bytes;
    } cases[] = {
        {"text/rtf", "{\\rtf1\\ansi " + longestText + "y\\par }"},
        {"text/plain", longestText + "y"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        putOnClipboard({{c.type, c.bytes}});
        editPaste(box);
        box.paste(); // the editor's own, as Ctrl+V and a drop have it
        EXPECT_EQ(box.Text(), QStringLiteral("kept"));
        ASSERT_FALSE(messages.calls.empty());
        EXPECT_EQ(messages.calls.back().text, QString::fromLatin1(tooLong));
    }
    EXPECT_EQ(messages.calls.size(), 4u);
    putOnClipboard({{"text/plain", longest}});
    editPaste(box);
    EXPECT_EQ(box.textLength(), 200000);
}

// A long paste from a page, which offers its HTML and its text, keeps its formatting: the note
// ends as the editor's own paste of shorter HTML leaves it, and one undo takes it out.
TEST_F(EditTest, LongHtmlPasteKeepsItsFormatting) {
    RecordedMessages messages;
    QByteArray html = "<html><body>";
    QByteArray text;
    for (int i = 0; i < 4000; ++i) {
        html += "<p>line " + QByteArray::number(i) +
                " of a page, <b>bold</b> and <span style=\"color:#c80000\">red</span> words</p>";
        text += "line " + QByteArray::number(i) + " of a page, bold and red words\n";
    }
    html += "</body></html>";
    ASSERT_GT(html.size(), RichTextBox::kMaxPasteCharacters);
    const QByteArray note = "{\\rtf1\\ansi\\pard {\\b before} begin\\par after\\par}";
    RichTextBox shortPaste;
    shortPaste.setTextRTF(note);
    shortPaste.setSelStart(7);
    shortPaste.setSelLength(3);
    QTextCursor c = shortPaste.textCursor();
    c.insertFragment(
        QTextDocumentFragment::fromHtml(QString::fromUtf8(html), shortPaste.document()));
    const QByteArray pasted = shortPaste.TextRTF();

    box.setTextRTF(note);
    box.setSelStart(7);
    box.setSelLength(3);
    const QByteArray before = box.TextRTF();
    putOnClipboard({{"text/plain", text}, {"text/html", html}});
    box.paste();
    box.finishLoading();
    EXPECT_TRUE(messages.calls.empty());
    EXPECT_EQ(box.TextRTF(), pasted);
    EXPECT_EQ(box.SelStart(), c.position());
    box.Undo();
    EXPECT_TRUE(QTest::qWaitFor([&] { return box.TextRTF() == before; }));
}

// A paste of text too long for one step replaces the selection in the selection's format,
// its paragraphs continuing the paragraph it goes into, with the caret after it; one undo
// brings back the text of before with its selection. Long enough for the worker thread, and
// through the menu as well as the editor's own paste.
TEST_F(EditTest, LongTextPasteIsOneStepToUndo) {
    RecordedMessages messages;
    QString line = QStringLiteral("The quick brown fox jumps over the lazy dog.\r\n");
    QString text;
    while (text.size() < 600000)
        text += line;
    const QString pasted = QString(text).replace("\r\n", "\n");
    for (const bool menu : {true, false}) {
        SCOPED_TRACE(menu ? "menu" : "editor");
        fill("before begin", 7, 1);
        box.setSelBold(true); // the selection's first character
        box.setSelStart(7);
        box.setSelLength(3); // "beg"
        const QByteArray rtfBefore = box.TextRTF();
        QGuiApplication::clipboard()->setText(text);
        if (menu)
            editPaste(box);
        else
            box.paste();
        EXPECT_TRUE(messages.calls.empty());
        box.finishLoading();
        EXPECT_EQ(box.Text(), QStringLiteral("before ") + text + QStringLiteral("in"));
        EXPECT_EQ(box.SelStart(), 7 + int(pasted.size()));
        EXPECT_EQ(box.SelLength(), 0);
        box.setSelStart(7);
        box.setSelLength(int(pasted.size()));
        EXPECT_EQ(box.SelBold(), true);
        box.setSelStart(7 + int(pasted.size()));
        box.setSelLength(2);
        EXPECT_EQ(box.SelBold(), false);
        box.Undo();
        QTRY_COMPARE(box.textLength(), 12);
        EXPECT_EQ(box.TextRTF(), rtfBefore);
        EXPECT_EQ(box.SelStart(), 7);
        EXPECT_EQ(box.SelLength(), 3);
        box.setSelStart(0);
        box.setSelLength(box.textLength());
        box.setSelText(QString());
    }
}

// A long paste into a note of a list, a table and formatted paragraphs changes only the
// paragraph it goes into: what is around it is written as before.
TEST_F(EditTest, LongTextPasteKeepsTheTextAroundIt) {
    box.setTextRTF(
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red200\\green0\\blue0;}"
        "\\pard\\qc\\f0 {\\b centred} title\\par"
        "\\pard{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec{\\pntxta.}}\\fi-360\\li720 one\\par"
        "{\\pntext 2.\\tab}two\\par"
        "\\trowd\\cellx2000\\cellx4000\\pard\\intbl a\\cell\\pard\\intbl b\\cell\\row"
        "\\pard middle {\\cf1 red} here\\par"
        "\\trowd\\cellx2000\\cellx4000\\pard\\intbl c\\cell\\pard\\intbl d\\cell\\row"
        "\\pard\\qr last\\par}");
    const QByteArray before = box.TextRTF();
    const QString text = box.Text();
    const int at = box.document()->find("middle ").selectionEnd();
    const int length = box.textLength();
    // Words enough for a long paste, in no paragraph of their own.
    const QString pasted = QStringLiteral("word ").repeated(60000);
    box.setSelStart(at);
    box.setSelLength(0);
    ASSERT_TRUE(box.pasteText(pasted));
    box.finishLoading();
    EXPECT_EQ(box.Text(), QString(text).insert(int(text.indexOf("middle ")) + 7, pasted));
    box.setSelStart(0);
    box.setSelLength(box.textLength());
    QByteArray after = box.TextRTF();
    EXPECT_EQ(after.replace(pasted.toLatin1(), ""), before);
    box.Undo();
    QTRY_COMPARE(box.textLength(), length);
    EXPECT_EQ(box.TextRTF(), before);
}

// A note that begins with a table has an empty paragraph before it, where the caret is at
// the start: a long paste there goes into that paragraph, before the table, not into the
// table's first cell.
TEST_F(EditTest, LongTextPasteBeforeATableStaysOutOfIt) {
    box.setTextRTF("{\\rtf1\\ansi\\trowd\\cellx2000\\cellx4000\\pard\\intbl a\\cell\\pard\\intbl "
                   "b\\cell\\row\\pard after\\par}");
    const QString pasted = QStringLiteral("word ").repeated(60000);
    box.setSelStart(0);
    box.setSelLength(0);
    ASSERT_TRUE(box.pasteText(pasted));
    box.finishLoading();
    const QTextBlock first = box.document()->begin();
    EXPECT_EQ(first.text(), pasted);
    EXPECT_EQ(QTextCursor(first).currentTable(), nullptr);
    ASSERT_TRUE(first.next().isValid());
    EXPECT_EQ(first.next().text(), QStringLiteral("a"));
    EXPECT_NE(QTextCursor(first.next()).currentTable(), nullptr);
}

// A long note's own Copy pasted into another note, through the menu and the editor's own
// paste: the note ends as a short paste of the same RTF leaves it (formats, paragraphs,
// the selection replaced), one undo brings back the text of before, and redo (Ctrl+Y or the
// editor's own) puts the paste back, as often as the user goes back and forth. An edit after
// the undo leaves nothing to redo.
TEST_F(EditTest, LongRtfPasteIsOneStepToUndoAndRedo) {
    RecordedMessages messages;
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red200\\green0\\blue0;}";
    const QByteArray words = QByteArray("words of a long note ").repeated(10);
    for (int i = 0; i < 3000; ++i)
        rtf += i % 3 ? "\\pard {\\b bold} and {\\cf1 red} " + words + "\\par "
                     : "\\pard\\qc\\f0 a centred {\\i title} " + words + "\\par ";
    rtf += "\\pard last}";
    RichTextBox source;
    source.setTextRTF(rtf);
    source.setSelStart(0);
    source.setSelLength(source.textLength());
    editCopy(source);
    const QByteArray copied = Clipboard::rtf();
    ASSERT_GT(copied.size(), DocumentLoad::kBackgroundReadBytes); // read on the worker
    ASSERT_GT(source.textLength(), RichTextBox::kMaxPasteCharacters);

    const QByteArray note = "{\\rtf1\\ansi\\pard\\qr {\\b before} begin\\par after\\par}";
    // The short paste, into the same note with the same selection.
    RichTextBox shortPaste;
    shortPaste.setTextRTF(note);
    shortPaste.setSelStart(7);
    shortPaste.setSelLength(3); // "beg"
    QTextCursor c = shortPaste.textCursor();
    insertRtf(c, copied);
    shortPaste.setTextCursor(c);
    const QByteArray pasted = shortPaste.TextRTF();

    for (const bool menu : {true, false}) {
        SCOPED_TRACE(menu ? "menu" : "editor");
        box.setTextRTF(note);
        box.setSelStart(7);
        box.setSelLength(3);
        const QByteArray before = box.TextRTF();
        const int length = box.textLength();
        // The documents change places when the event loop comes round.
        auto lengthBecomes = [&](int n) {
            return QTest::qWaitFor([&] { return box.textLength() == n; });
        };
        Clipboard::setRtf(copied);
        if (menu)
            editPaste(box);
        else
            box.paste();
        EXPECT_TRUE(messages.calls.empty());
        box.finishLoading();
        EXPECT_EQ(box.TextRTF(), pasted);
        EXPECT_EQ(box.SelStart(), shortPaste.SelStart());
        EXPECT_EQ(box.SelLength(), 0);
        for (int round = 0; round < 2; ++round) {
            box.Undo();
            ASSERT_TRUE(lengthBecomes(length));
            EXPECT_EQ(box.TextRTF(), before);
            EXPECT_EQ(box.SelStart(), 7);
            EXPECT_EQ(box.SelLength(), 3);
            if (round == 0)
                QTest::keyClick(&box, Qt::Key_Y, Qt::ControlModifier);
            else
                box.redo();
            ASSERT_TRUE(lengthBecomes(shortPaste.textLength()));
            box.finishLoading();
            EXPECT_EQ(box.TextRTF(), pasted);
            EXPECT_EQ(box.SelStart(), shortPaste.SelStart());
        }
        // What is typed after the paste is undone first, and redone the same way.
        box.setSelText(QStringLiteral("!"));
        box.Undo();
        EXPECT_EQ(box.TextRTF(), pasted);
        box.Undo();
        ASSERT_TRUE(lengthBecomes(length));
        box.setSelText(QStringLiteral("typed"));
        const QByteArray edited = box.TextRTF();
        box.redo();
        QTest::keyClick(&box, Qt::Key_Y, Qt::ControlModifier);
        QTest::qWait(20);
        EXPECT_EQ(box.TextRTF(), edited);
    }
}

TEST_F(EditTest, SelectAllReachesTheVeryEnd) {
    editSelectAll(box);
    EXPECT_EQ(box.SelStart(), 0);
    EXPECT_EQ(box.SelLength(), 0);

    fill("one\r\ntwo\r\n\r\nthree", 4, 0);
    editSelectAll(box);
    EXPECT_EQ(box.SelStart(), 0);
    // Both sides count a break as one position, so the length is 14 here (3 + 1 + 3 + 1 + 1 + 5),
    // while the string compared next has 17 characters.
    EXPECT_EQ(box.SelLength(), box.textLength());
    EXPECT_EQ(box.SelText(), QStringLiteral("one\r\ntwo\r\n\r\nthree"));
}

TEST_F(EditTest, UndoIsTheEditorsAndOtherIndexesDoNothing) {
    box.setSelText("typed");
    runEditCommand(box, kEditUndo);
    EXPECT_EQ(box.Text(), QString());

    fill("keep", 0, 4);
    QGuiApplication::clipboard()->setText("clip");
    // None of these indexes has a command. With the whole text selected and known text on the
    // clipboard, a stray delete, cut, copy or paste would show in one of the three checks.
    for (int index : {1, 6, 8, -1, 32767})
        runEditCommand(box, index);
    EXPECT_EQ(box.Text(), QStringLiteral("keep"));
    EXPECT_EQ(box.SelLength(), 4);
    EXPECT_EQ(Clipboard::text(), QStringLiteral("clip"));

    runEditCommand(box, kEditSelectAll);
    runEditCommand(box, kEditCopy);
    EXPECT_TRUE(Clipboard::hasRtf());
    runEditCommand(box, kEditDelete);
    EXPECT_EQ(box.Text(), QString());
    runEditCommand(box, kEditPaste);
    EXPECT_EQ(box.Text(), QStringLiteral("keep"));
    runEditCommand(box, kEditSelectAll);
    runEditCommand(box, kEditCut);
    EXPECT_EQ(box.Text(), QString());
}

TEST_F(EditTest, CopiedRtfPastesWithItsFormats) {
    fill("a bold word", 2, 4);
    box.setSelBold(true);
    box.setSelStart(2);
    box.setSelLength(4);
    editCopy(box);

    RichTextBox other;
    other.setSelText("[]");
    other.setSelStart(1);
    editPaste(other);
    EXPECT_EQ(other.Text(), QStringLiteral("[bold]"));
    other.setSelStart(1);
    other.setSelLength(4);
    EXPECT_EQ(other.SelBold(), true);
    other.setSelStart(0);
    other.setSelLength(1);
    EXPECT_EQ(other.SelBold(), false);
}

TEST_F(EditTest, EditorsOwnCopyCarriesRtfAndTextAndItsPastePrefersRtf) {
    fill("hello world", 6, 5);
    // The key press goes through the box's own handling and not through editCopy. This copy offers
    // plain text too, so the formats are checked for containing the RTF types, not for equality.
    QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
    const QStringList formats = Clipboard::formats();
    for (const QString &type : rtfMimeTypes())
        EXPECT_TRUE(formats.contains(type)) << type.toStdString();
    EXPECT_EQ(Clipboard::rtf(), box.SelRTF());
    EXPECT_EQ(Clipboard::text(), QStringLiteral("world"));

    putOnClipboard({{"text/plain", "plain words"}, {"text/rtf", "{\\rtf1\\ansi rtf words\\par }"}});
    box.setSelStart(0);
    box.setSelLength(5);
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box.Text(), QStringLiteral("rtf words world"));

    QGuiApplication::clipboard()->setText("text only");
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(box.Text().contains(QStringLiteral("text only")));
}

// insertDate and insertTime take no target and use the widget with the focus, so this fixture
// needs a window that is shown and active, not just two controls.
class InsertTest : public ::testing::Test {
  protected:
    InsertTest() {
        Clock::setSource([] { return QDateTime(QDate(2026, 12, 22), QTime(17, 5, 9)); });
        auto *layout = new QVBoxLayout(&window);
        // The layout makes `window` the parent of both controls, so the window deletes them and
        // these pointers own nothing.
        layout->addWidget(rtb = new RichTextBox);
        layout->addWidget(line = new QLineEdit);
        window.show();
        window.activateWindow();
        // The ASSERT macros cannot be used in a constructor, so a window that fails to become
        // active is only recorded here, and the tests check the focus again themselves.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    TestSeams seams;
    QWidget window;
    RichTextBox *rtb = nullptr;
    QLineEdit *line = nullptr;
};

TEST_F(InsertTest, DateAndTimeGoToTheFocusedControl) {
    // Built from the system locale as the test runs, so the expected text is right under any
    // regional setting.
    const QString date = QLocale::system().toString(QDate(2026, 12, 22), QLocale::ShortFormat);
    const QString time = standardTimeText(QTime(17, 5, 9));
    line->setText("at ");
    line->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), line);
    insertDate();
    EXPECT_EQ(line->text(), QStringLiteral("at ") + date);
    EXPECT_EQ(rtb->Text(), QString());

    rtb->setSelText("call Ann");
    rtb->setSelStart(5);
    rtb->setSelLength(3);
    rtb->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), rtb);
    insertTime();
    EXPECT_EQ(rtb->Text(), QStringLiteral("call ") + time);
    // The caret must now stand behind the inserted time with nothing selected, or the date would
    // replace the time or land before it.
    insertDate();
    EXPECT_EQ(rtb->Text(), QStringLiteral("call ") + time + date);

    line->setReadOnly(true);
    line->setFocus();
    insertDate();
    EXPECT_EQ(line->text(), QStringLiteral("at ") + date);
}

TEST_F(InsertTest, NothingWithoutAFocusedControl) {
    line->setFocus();
    // Taking the focus away from the control leaves the window without a focus widget, the case in
    // which both commands must do nothing.
    line->clearFocus();
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    insertDate();
    insertTime();
    EXPECT_EQ(line->text(), QString());
    EXPECT_EQ(rtb->Text(), QString());
    EXPECT_FALSE(insertIntoControl(&window, "x"));
}

class HelpTest : public ::testing::Test {
  protected:
    HelpTest() {
        // Every start is recorded, also one that is then made to fail. The hook captures this, so
        // it must not be called once the fixture is gone.
        setStartProgramHook(
            [this](const QString &program, const QStringList &args, QString *error) {
                started.push_back({program, args});
                if (!startFails) return true;
                *error = QStringLiteral("No such file or directory");
                return false;
            });
    }
    TestSeams seams;
    QTemporaryDir dir;
    RecordedMessages messages;
    std::vector<std::pair<QString, QStringList>> started;
    bool startFails = false;
};

TEST_F(HelpTest, MissingFileGivesTheMessageOnly) {
    EXPECT_EQ(helpFilePath(),
              programDirectory() + QDir::separator() + QStringLiteral("Stikora32.html"))
        << "the user's guide, an HTML page beside the program";
    writeFileBytes(dir.path() + "/.Stikora32.hlp", "hidden");
    for (const QString &path :
         {dir.path() + "/Stikora32.hlp", dir.path() + "/.Stikora32.hlp", dir.path()}) {
        messages.calls.clear();
        openHelpFile(path);
        ASSERT_EQ(messages.calls.size(), 1u) << path.toStdString();
        EXPECT_EQ(messages.calls[0].text,
                  QStringLiteral("Stikora32.hlp cannot be found, try reinstalling it.\r\nMeanwhile "
                                 "help is unavailable."));
        EXPECT_EQ(messages.calls[0].style, vbOKOnly | vbInformation);
        EXPECT_EQ(messages.calls[0].title, QStringLiteral("Using Stikora..."));
    }
    EXPECT_TRUE(started.empty());
}

// The guide the build puts beside the program names every item of the popup menu, with its
// hotkey, and the note's other keys.
TEST(HelpGuide, ShipsBesideTheProgramAndNamesEveryMenuItemAndHotkey) {
    NoteFixture note;
    const QString guide = QString::fromUtf8(
        readFileBytes(QStringLiteral(STIKORA_BINARY_DIR "/app/") + QLatin1String(kHelpFileName)));
    ASSERT_TRUE(guide.contains(QStringLiteral("<h1>Using Stikora</h1>")));
    const std::function<void(const QMenu &)> walk = [&](const QMenu &menu) {
        for (const QAction *a : menu.actions()) {
            if (a->isSeparator() || !a->isVisible()) continue;
            // text() returns a copy, so the menu itself is not changed. A text such as `&Copy`, a
            // tab and `Ctrl+C` gives the two parts `Copy` and `Ctrl+C`, each of which the guide
            // must contain.
            for (const QString &part : a->text().remove(u'&').split(u'\t'))
                EXPECT_TRUE(guide.contains(part)) << part.toStdString();
            if (a->menu()) walk(*a->menu());
        }
    };
    walk(*menuForm(note.form()).mnuRoot);
    for (const char *key : {"Ctrl+B", "Ctrl+U", "Ctrl+L", "Ctrl+Q", "Shift+F10"})
        EXPECT_TRUE(guide.contains(QLatin1String(key))) << key;
}

TEST_F(HelpTest, PresentFileStartsTheViewerWithThePathAsOneArgument) {
    // Spaces, a semicolon and a command in the folder name would break the path apart if it ever
    // passed through a shell or were split into words.
    const QString path = dir.path() + "/my help; rm -rf x/Stikora32.hlp";
    QDir().mkpath(dir.path() + "/my help; rm -rf x");
    writeFileBytes(path, "help");
    openHelpFile(path);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].first, helpViewerProgram());
    EXPECT_EQ(started[0].second, QStringList{QDir::toNativeSeparators(path)});
    EXPECT_TRUE(messages.calls.empty());

    startFails = true;
    openHelpFile(path);
    ASSERT_EQ(messages.calls.size(), 1u);
    EXPECT_EQ(messages.calls[0].text,
              QStringLiteral("The help viewer %1 cannot be started: No such file or directory")
                  .arg(helpViewerProgram()));
    EXPECT_EQ(messages.calls[0].title, QStringLiteral("Using Stikora..."));
}

} // namespace
