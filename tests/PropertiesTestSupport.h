#pragma once
// What the Properties dialog's tests share: a note fixture with a fixed clock and clean
// dialog flags, and a way to run a script inside the dialog's modal loop.
#include "TestSupport.h"

#include "note/NoteState.h"
#include "note/frmMain.h"
#include "platform/dialogs/FormLayout.h"
#include "platform/system/Clock.h"
#include "platform/system/Colors.h"
#include "platform/window/Twips.h"
#include "properties/PropertiesWindow.h"
#include "properties/SampleText.h"
#include "properties/SizePresets.h"
#include "properties/TabStrip.h"
#include "properties/frmProperties.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using Script = std::function<void(frmProperties &)>;

// Shows the dialog and runs `script` inside its modal loop once it is the active modal
// window; the dialog is closed afterwards, and one that never comes up fails the test.
inline void showWith(const Script &script) {
    frmProperties &dlg = frmProperties::instance();
    runWhileModal([] { showPropertiesDialog(*frmMain::instance()); },
                  [&](QWidget &window) {
                      EXPECT_EQ(&window, dlg.window.data());
                      script(dlg);
                  });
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
