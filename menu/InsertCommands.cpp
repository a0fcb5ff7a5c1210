/*
 * Puts text into a supported editor by trying one control type after another, and uses that to
 * write the clock's current date or time into the focused control.
 */
#include "menu/InsertCommands.h"

#include "platform/editor/RichTextBox.h"
#include "platform/system/Clock.h"
#include "platform/text/Formatting.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

bool insertIntoControl(QWidget *control, const QString &text) {
    // qobject_cast gives null for a null control, so a missing focus falls through all the
    // branches to false.
    if (auto *rtb = qobject_cast<RichTextBox *>(control)) {
        if (rtb->isReadOnly()) return false;
        rtb->setSelText(text);
        return true;
    }
    if (auto *line = qobject_cast<QLineEdit *>(control)) {
        // In Qt, read-only stops the user's typing but not a call to insert(), hence the explicit
        // check.
        if (line->isReadOnly()) return false;
        line->insert(text);
        return true;
    }
    if (auto *edit = qobject_cast<QTextEdit *>(control)) {
        if (edit->isReadOnly()) return false;
        edit->insertPlainText(text);
        return true;
    }
    if (auto *plain = qobject_cast<QPlainTextEdit *>(control)) {
        if (plain->isReadOnly()) return false;
        plain->insertPlainText(text);
        return true;
    }
    return false;
}

void insertDate() {
    insertIntoControl(QApplication::focusWidget(), standardDateText(Clock::now().date()));
}

void insertTime() {
    insertIntoControl(QApplication::focusWidget(), standardTimeText(Clock::now().time()));
}
