/*
 * Turns an Edit item's index into a call on the given text box, with cut built from copy and
 * delete, and with copy and paste meeting only through the clipboard.
 */
#include "menu/EditCommands.h"

#include "platform/dialogs/OutOfMemory.h"
#include "platform/editor/Clipboard.h"
#include "platform/editor/RichTextBox.h"

void runEditCommand(RichTextBox &box, int index) {
    switch (index) {
    case kEditUndo:
        editUndo(box);
        break;
    case kEditCut:
        editCut(box);
        break;
    case kEditCopy:
        editCopy(box);
        break;
    case kEditPaste:
        editPaste(box);
        break;
    case kEditDelete:
        editDelete(box);
        break;
    case kEditSelectAll:
        editSelectAll(box);
        break;
    default:
        break;
    }
}

void editUndo(RichTextBox &box) {
    box.Undo();
}

void editCut(RichTextBox &box) {
    Clipboard::clear();
    editCopy(box);
    // Must come after the copy, which reads the selection that this call replaces with empty RTF.
    editDelete(box);
}

void editCopy(RichTextBox &box) {
    Clipboard::clear();
    Clipboard::setRtf(box.SelRTF());
}

void editPaste(RichTextBox &box) {
    // Both the clipboard read and the insertion sit inside the lambda, since either can need
    // memory for the whole pasted content.
    runWithinMemory(
        [&box] {
            if (Clipboard::hasRtf()) {
                box.pasteRtf(Clipboard::rtf());
            } else if (Clipboard::hasText()) {
                box.pasteText(Clipboard::text());
            }
        },
        kPasteTooLarge);
}

void editDelete(RichTextBox &box) {
    box.setSelRTF(QByteArray());
}

void editSelectAll(RichTextBox &box) {
    box.setSelStart(0);
    box.setSelLength(box.textLength());
}
