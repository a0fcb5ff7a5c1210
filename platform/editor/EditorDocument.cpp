#include "platform/editor/EditorDocument.h"

#include <QTextDocument>
#include <QTextEdit>
#include <QtWidgets/private/qtextedit_p.h>
#include <QtWidgets/private/qwidgettextcontrol_p.h>

void setDocumentBeforeShow(QTextEdit &edit, QTextDocument &doc) {
    // QTextEdit::setDocument less its layout of the text: the text control takes the
    // document, and the document wraps its lines as the editor does.
    static_cast<QTextEditPrivate *>(QObjectPrivate::get(&edit))->control->setDocument(&doc);
    QTextOption option = doc.defaultTextOption();
    const QTextOption::WrapMode wrap =
        edit.lineWrapMode() == QTextEdit::NoWrap ? QTextOption::NoWrap : edit.wordWrapMode();
    if (option.wrapMode() != wrap) {
        option.setWrapMode(wrap);
        doc.setDefaultTextOption(option);
    }
}
