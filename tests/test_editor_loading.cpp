// The editor with long notes: a text read on a worker thread into a document of its own
// is the text a short one gives, and the caret on its way to the end of a long text is at
// the end for every reader of the selection. The caret that rests when the note is idle.
#include "TestSupport.h"

#include "platform/editor/CaretRest.h"
#include "platform/editor/LongText.h"
#include "platform/editor/RichTextBox.h"
#include "platform/rtf/RtfDocument.h"
#include "platform/rtf/RtfWriter.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace {
// Runs of four fonts, colours and styles, a paragraph every few runs, some of them empty.
RtfContent manyRuns(int runs) {
    RtfContent c;
    const char *fonts[] = {"Arial", "Courier New", "MS Sans Serif", "Times New Roman"};
    for (int i = 0; i < 8; ++i) {
        RtfCharFormat f;
        f.fontName = QString::fromLatin1(fonts[i % 4]);
        f.halfPoints = 17 + 4 * (i % 3);
        f.bold = i & 1;
        f.italic = i & 2;
        f.underline = i == 5;
        if (i % 3 == 1) f.color = qRgb(200, 30 * i, 10);
        c.formats.push_back(f);
    }
    for (int i = 0; i < runs; ++i)
        c.runs.push_back(
            {QStringLiteral("word %1%2").arg(i).arg(i % 5 == 4 ? "\n\n" : " "), i % 8});
    return c;
}

// What reading the RTF into a plain document on this thread gives.
QByteArray readHere(const QByteArray &rtf) {
    QTextDocument doc;
    QTextCursor c(&doc);
    insertRtf(c, rtf);
    return rtfFromDocument(doc, 0, doc.characterCount() - 1);
}

void waitForLayout(RichTextBox &box) {
    QElapsedTimer t;
    t.start();
    while (box.textCursor().position() != box.textLength() && t.elapsed() < 60000)
        QCoreApplication::processEvents();
}
} // namespace

TEST(EditorLoading, LongAndShortTextsReadAlike) {
    for (int runs : {50, 60000}) {
        SCOPED_TRACE(runs);
        const QByteArray rtf = writeRtf(manyRuns(runs));
        if (runs > 50) {
            ASSERT_GT(rtf.size(), 512 * 1024); // the worker's path
        }
        RichTextBox box;
        box.setTextRTF(rtf);
        EXPECT_EQ(box.TextRTF(), readHere(rtf));
        EXPECT_EQ(box.SelStart(), 0);
        EXPECT_FALSE(box.document()->isUndoAvailable());
        // The next text replaces it, in a document of its own again.
        box.setTextRTF(RichTextBox::kDesignContent);
        EXPECT_EQ(box.textLength(), 0);
    }
}

TEST(EditorLoading, CaretOnItsWayToTheEndReadsAsAtTheEnd) {
    RichTextBox box;
    box.resize(265, 169);
    box.show();
    box.setTextRTF(writeRtf(manyRuns(40000)));
    box.moveCaretToEnd();
    // Every member of the selection sees the caret at the end at once.
    EXPECT_EQ(box.SelStart(), box.textLength());
    EXPECT_EQ(box.SelLength(), 0);

    // Typed text goes to the end, also before the layout has got there.
    box.setTextRTF(writeRtf(manyRuns(40000)));
    box.moveCaretToEnd();
    box.setSelText(QStringLiteral("!"));
    EXPECT_TRUE(box.Text().endsWith(QStringLiteral("!")));

    // Left alone, the caret reaches the end with the layout.
    box.setTextRTF(writeRtf(manyRuns(40000)));
    box.moveCaretToEnd();
    waitForLayout(box);
    EXPECT_EQ(box.textCursor().position(), box.textLength());
}

TEST(EditorLoading, KeysTypedBeforeTheCaretArrivesWaitForItAtTheEnd) {
    RichTextBox box;
    box.resize(265, 169);
    box.show();
    box.setFocus();
    const QByteArray rtf = writeRtf(manyRuns(40000));
    box.setTextRTF(rtf);
    box.moveCaretToEnd();
    const QString loaded = box.document()->toPlainText();
    EXPECT_FALSE(box.document()->isModified());
    EXPECT_EQ(box.cursorWidth(), 0); // no caret at the top, where the keys will not go

    // The keys do not lay out the rest at once: they wait, and the note stays unchanged.
    QTest::keyClicks(&box, QStringLiteral("ab"));
    QTest::keyClick(&box, Qt::Key_Backspace);
    QTest::keyClicks(&box, QStringLiteral("c"));
    EXPECT_NE(box.textCursor().position(), box.textLength());
    EXPECT_EQ(box.document()->toPlainText(), loaded);
    EXPECT_FALSE(box.document()->isModified());

    // At the end they go in in their order, as typed into a note laid out already.
    waitForLayout(box);
    EXPECT_EQ(box.document()->toPlainText(), loaded + QStringLiteral("ac"));
    EXPECT_EQ(box.SelStart(), box.textLength());
    EXPECT_GT(box.cursorWidth(), 0);
    EXPECT_TRUE(box.document()->isModified());
    while (box.document()->isUndoAvailable())
        box.Undo();
    EXPECT_EQ(box.document()->toPlainText(), loaded);

    // A reader of the text, and a click, come after the keys typed before them.
    box.setTextRTF(rtf);
    box.moveCaretToEnd();
    QTest::keyClicks(&box, QStringLiteral("x"));
    EXPECT_TRUE(box.Text().endsWith(QStringLiteral("x")));
    box.setTextRTF(rtf);
    box.moveCaretToEnd();
    QTest::keyClicks(&box, QStringLiteral("y"));
    QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(box.document()->toPlainText().endsWith(QStringLiteral("y")));
    QTest::keyClicks(&box, QStringLiteral("z"));
    EXPECT_NE(box.SelStart(), box.textLength()); // where the click put it
    EXPECT_TRUE(box.document()->toPlainText().endsWith(QStringLiteral("y")));
}

TEST(EditorLoading, TextTallerThanTwentyOneMillionPixelsScrollsToItsEnd) {
    // The editor's own scroll range wraps round above 21,474,836 pixels (100 times the height
    // in int); pictures 20,000 pixels high make such a text.
    RichTextBox box;
    box.resize(265, 169);
    box.show();
    QTextCursor c(box.document());
    QTextImageFormat picture;
    picture.setWidth(10);
    picture.setHeight(20000);
    for (int i = 0; i < 1250; ++i) {
        c.insertImage(picture);
        c.insertBlock();
    }
    c.insertText(QStringLiteral("the end"));
    box.moveCaretToEnd();
    QCoreApplication::processEvents();
    const QScrollBar *bar = box.verticalScrollBar();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_GT(bar->maximum(), 24000000);
    EXPECT_TRUE(box.viewport()->rect().intersects(box.cursorRect()));
}

TEST(EditorLoading, TextsTallerThanTheLayoutCountsOpenScrollToTheEndAndSaveAsRead) {
    // The toolkit's layout counts heights up to 8,388,607 pixels. Each of these texts passes
    // that with objects the reader shows at their largest (a picture 16384 pixels high, a
    // space of 22 inches) or many small ones: read as a note, pasted into one, and typed into.
    QByteArray png;
    {
        QImage image(1, 1, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    auto repeated = [](const QByteArray &part, int times, const QByteArray &before = {}) {
        QByteArray body = before;
        for (int i = 0; i < times; ++i)
            body += part;
        return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 " + body + "the end}";
    };
    auto picture = [&](int heightTwips) {
        return "{\\pict\\pngblip\\picwgoal150\\pichgoal" + QByteArray::number(heightTwips) + ' ' +
               png.toHex() + "}\\par ";
    };
    const struct {
        const char *what;
        QByteArray rtf;
        double highest = 12000000;
    } cases[] = {
        {"515 pictures of 16384 px", repeated(picture(245760), 515)},
        {"43,000 pictures of 200 px", repeated(picture(3000), 43000)},
        {"4,100 paragraphs 22 in apart", repeated("\\pard\\sb31680\\sa31680 x\\par ", 4100)},
        {"16,000 lines at 400 pt", repeated("\\fs800 x\\par ", 16000)},
        // A text with a table is laid out as one page until it could grow tall.
        {"a table, then 515 pictures of 16384 px",
         repeated(picture(245760), 515, "\\trowd\\cellx1500\\pard\\intbl a\\cell\\row\\pard ")},
        // Past 16 million pixels of pictures, the rest are shown smaller.
        {"2,100 pictures of 16384 px", repeated(picture(245760), 2100), 16200000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (bool pasted : {false, true}) {
            SCOPED_TRACE(pasted ? "pasted" : "read");
            RichTextBox box;
            box.resize(265, 169);
            box.show();
            if (pasted)
                box.setSelRTF(c.rtf);
            else
                box.setTextRTF(c.rtf);
            box.moveCaretToEnd();
            waitForLayout(box);
            QCoreApplication::processEvents();
            const double height = box.document()->documentLayout()->documentSize().height();
            EXPECT_GT(height, 8388607);
            EXPECT_LT(height, c.highest);
            EXPECT_GT(box.verticalScrollBar()->maximum(), 8300000);
            EXPECT_TRUE(box.viewport()->rect().intersects(box.cursorRect()));
            if (!pasted) {
                EXPECT_EQ(box.TextRTF(), readHere(c.rtf));
            }
            QTest::keyClick(&box, Qt::Key_Y);
            EXPECT_TRUE(box.Text().endsWith(QStringLiteral("the endy")));
        }
    }
}

TEST(EditorLoading, LongParagraphsKeepTheirLayoutAndLongTextsGoUnshaped) {
    RichTextBox box;
    box.resize(265, 169);
    box.show();
    box.setFocus();
    const auto cached = [&box](int position) {
        return box.document()->findBlock(position).layout()->cacheEnabled();
    };
    const auto unshaped = [&box] {
        return (box.document()->defaultFont().styleStrategy() & QFont::PreferNoShaping) != 0;
    };
    // One paragraph over the bound for shaping, then a short one.
    const QString words = QStringLiteral("word ").repeated(LongText::kUnshapedCharacters / 5);
    box.setTextRTF("{\\rtf1\\ansi " + words.toLatin1() + "\\par short}");
    const int shortOne = box.document()->lastBlock().position();
    EXPECT_TRUE(cached(0));
    EXPECT_FALSE(cached(shortOne));
    EXPECT_TRUE(unshaped());

    // Enter in the middle leaves two long paragraphs, each keeping its layout; a paste that
    // makes the short one long has it keep its own.
    box.setSelStart(words.size() / 2);
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_TRUE(cached(0));
    EXPECT_TRUE(cached(words.size() / 2 + 1));
    box.setSelStart(box.textLength());
    box.setSelText(QStringLiteral("x").repeated(LongText::kCachedCharacters));
    EXPECT_TRUE(cached(box.textLength()));

    // The next note, of short paragraphs, is shaped again, unless it is very long.
    box.setTextRTF(RichTextBox::kDesignContent);
    EXPECT_FALSE(unshaped());
    box.setTextRTF(
        "{\\rtf1\\ansi " +
        QByteArray("word word word\\par ").repeated(LongText::kUnshapedNoteCharacters / 15 + 1) +
        "}");
    EXPECT_TRUE(unshaped());
    EXPECT_FALSE(cached(0));
    box.setTextRTF("{\\rtf1\\ansi " + words.left(LongText::kCachedCharacters).toLatin1() + "}");
    EXPECT_TRUE(cached(0));
    EXPECT_FALSE(unshaped());
}

TEST(CaretRest, RestsWhenIdleAndBlinksAgainOnTheNextKeyOrClick) {
    const int desktop = QApplication::cursorFlashTime();
    ASSERT_GT(desktop, 0);
    RichTextBox box;
    box.show();
    for (auto input : {+[](RichTextBox &w) { QTest::keyClick(&w, Qt::Key_A); },
                       +[](RichTextBox &w) { QTest::mouseClick(w.viewport(), Qt::LeftButton); }}) {
        CaretRest rest(1);
        QElapsedTimer t;
        t.start();
        while (!rest.resting() && t.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        ASSERT_TRUE(rest.resting());
        EXPECT_EQ(QApplication::cursorFlashTime(), 0);
        input(box);
        EXPECT_FALSE(rest.resting());
        EXPECT_EQ(QApplication::cursorFlashTime(), desktop);
    }
}
