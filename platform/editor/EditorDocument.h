#pragma once
// Gives the editor a new document of text before the editor is first shown.
class QTextDocument;
class QTextEdit;

// As QTextEdit::setDocument, without laying the text out at the editor's width of before it
// is shown: its first show lays the text out again at its real width anyway, and for one long
// paragraph each of those layouts is the whole paragraph. Only Qt's private API can leave the
// layout out (cmake/QtPrivateApi.cmake); without it this is QTextEdit::setDocument.
void setDocumentBeforeShow(QTextEdit &edit, QTextDocument &doc);
