#pragma once
// The Edit items of the popup menu over the note's editor and the clipboard. Copy offers the
// selection only as RTF; Paste prefers RTF and falls back to plain text.
class RichTextBox;

// The items' indexes in the Edit submenu; 1 and 6 are separators.
enum EditItem : int {
    kEditUndo = 0,
    kEditCut = 2,
    kEditCopy = 3,
    kEditPaste = 4,
    kEditDelete = 5,
    kEditSelectAll = 7,
};

// Runs the Edit item of that index on `box`; any other index does nothing.
void runEditCommand(RichTextBox &box, int index);

void editUndo(RichTextBox &box);
// Clears the clipboard, copies, then deletes the selection.
void editCut(RichTextBox &box);
void editCopy(RichTextBox &box);
void editPaste(RichTextBox &box);
void editDelete(RichTextBox &box);
void editSelectAll(RichTextBox &box);
