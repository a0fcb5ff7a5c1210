// Inputs the fuzzers found (tests/data/fuzz/), each kept with what it must do now.
#include "TestSupport.h"

#include "note/NoteFileCommands.h"
#include "note/frmMain.h"
#include "platform/rtf/RtfDocument.h"
#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {
const QString kDamaged = QStringLiteral("This is not a Stikora or is corrupted!");

struct NoteFinding {
    const char *file;
    bool damaged; // answered with the damaged-file message and a blank note
    const char *why;
};

// A note file whose height item is 29,484,541 twips (about two million pixels) and that
// ends right after it: the window must not take a backing store of gigabytes before the
// reader finds the file damaged.
const NoteFinding kNoteFindings[] = {
    {"fuzz/huge-height.not", true, "window height of two million pixels"},
};

// RTF whose tables did not come back the same: what the note reads of it is written, read
// again and put through a document as a note shows it, and comes back as it was read.
struct RtfFinding {
    const char *file;
    const char *why;
};
const RtfFinding kRtfFindings[] = {
    {"fuzz/merged-rows-without-paragraphs.rtf",
     "rows whose cells are all merged into the row above have no paragraph of their own"},
    {"fuzz/control-character-after-table-in-cell.rtf",
     "a cell whose text after the table in it is a control character alone"},
    {"fuzz/empty-merged-cells-keep-paragraph-format.rtf",
     "empty cells merged into an empty cell, or after a cell in the order of the text"},
    {"fuzz/line-feed-character-beside-table.rtf",
     "a line feed given as a character just after a cell or a table"},
    {"fuzz/right-to-left-cell-without-fonts.rtf",
     "a cell of right-to-left text in the default font, whose mark is in the default size"},
};

QByteArray throughDocument(const RtfContent &content) {
    QTextDocument doc;
    QTextCursor cursor(&doc);
    insertRtfContent(cursor, content);
    return rtfFromDocument(doc, 0, doc.characterCount() - 1);
}

class FuzzFindings : public ::testing::Test {
  protected:
    NoteFixture note;
};
} // namespace

TEST_F(FuzzFindings, NoteFilesLoadOrFailCleanlyWithinBoundedWindows) {
    for (const NoteFinding &f : kNoteFindings) {
        SCOPED_TRACE(f.why);
        note.messages.calls.clear();
        LoadNote(note.form(), note.dataPath(QString::fromLatin1(f.file)));
        note.form().show();
        QCoreApplication::processEvents(); // paints: the backing store is allocated here

        const QSize desktop = QGuiApplication::primaryScreen()->virtualSize();
        EXPECT_LE(note.form().frameGeometry().height(), desktop.height());
        EXPECT_LE(note.form().frameGeometry().width(), desktop.width());
        if (f.damaged) {
            ASSERT_EQ(note.messages.calls.size(), 1u);
            EXPECT_EQ(note.messages.calls[0].text, kDamaged);
            EXPECT_EQ(note.form().Caption(), QStringLiteral("Stikora"));
        } else {
            EXPECT_TRUE(note.messages.calls.empty());
        }
    }
}

TEST(FuzzFindingsRtf, TablesComeBackAsTheyWereRead) {
    for (const RtfFinding &f : kRtfFindings) {
        SCOPED_TRACE(f.why);
        QFile file(QStringLiteral(STIKORA_TEST_DATA "/") + QLatin1String(f.file));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << f.file;
        const RtfContent first = readRtf(file.readAll());
        const QByteArray written = writeRtf(first);
        const RtfContent second = readRtf(written);
        EXPECT_EQ(second.plainText(), first.plainText());
        EXPECT_EQ(writeRtf(second).toStdString(), written.toStdString());
        const QByteArray once = throughDocument(first);
        EXPECT_EQ(throughDocument(readRtf(once)).toStdString(), once.toStdString());
    }
}
