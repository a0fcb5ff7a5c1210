// What a screen reader is told of the About box: its lines are labels read by their text (by
// the toolkit), the web page and mail addresses are links that Tab reaches and Enter, Space or
// the reader's action opens, the etched separator is a separator, the pictures are named, and
// the memory caption is read with its figure (Form_Load), both in one line: a reader that
// reads the dialog's lines as it opens leaves out a line of one or two words, and one that a
// relation ties to another.
#include "about/frmAboutBox.h"
#include "platform/a11y/Accessibility.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

void frmAboutBox::describeControls() {
    makeAccessibleLink(lblURL, [this] { lblURL_Click(); });
    makeAccessibleLink(lblMail, [this] { lblMail_Click(); });
    QWidget::setTabOrder(cmdOK, lblURL);
    QWidget::setTabOrder(lblURL, lblMail);
    for (QFrame *line : {Line2, Line1})
        setAccessibleRole(line, QAccessible::Separator);
    AboutIcon->setAccessibleName(QStringLiteral("Program icon"));
    imgHand->setAccessibleName(QStringLiteral("Hand pointer"));
    for (QLabel *picture : {AboutIcon, imgHand})
        setAccessibleRole(picture, QAccessible::Graphic);
}
