// Inputs the fuzzers found (tests/data/fuzz/), each kept with what it must do now.
#include "TestSupport.h"

#include "note/NoteFileCommands.h"
#include "note/frmMain.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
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
