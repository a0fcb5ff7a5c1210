#pragma once
// What the Properties dialog's tests share: a note fixture with a fixed clock and clean
// dialog flags, and a way to run a script inside the dialog's modal loop.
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
#include <memory>

using Script = std::function<void(frmProperties &)>;

// Shows the dialog and runs `script` inside its modal loop once it is the active modal
// window. Whatever the script does, the dialog is closed afterwards (a dialog left open
// would hang exec), and a dialog that never comes up fails the test.
inline void showWith(const Script &script) {
    frmProperties &dlg = frmProperties::instance();
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    auto poll = std::make_shared<std::function<void()>>();
    // A weak reference: the poll holding itself would never be freed (LeakSanitizer).
    std::weak_ptr<std::function<void()>> self = poll;
    *poll = [&dlg, script, waited, self] {
        const bool up = dlg.isShown() && QApplication::activeModalWidget() == dlg.window;
        if (!up) {
            if (waited->elapsed() < 5000)
                if (const auto next = self.lock())
                    QTimer::singleShot(5, qApp, *next);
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
