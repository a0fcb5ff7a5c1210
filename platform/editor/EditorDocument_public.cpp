/*
 * Shows the document through plain setDocument, which leaves its ownership unchanged.
 */
#include "platform/editor/EditorDocument.h"

#include <QTextEdit>

void setDocumentBeforeShow(QTextEdit &edit, QTextDocument &doc) {
    edit.setDocument(&doc);
}
