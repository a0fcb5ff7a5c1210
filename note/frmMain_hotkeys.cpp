// Ctrl-key hotkeys typed into the editor. Every key reaches the editor afterwards; a control
// character inserts nothing there (RichTextBox::keyPressEvent).
#include "note/NoteFileCommands.h"
#include "note/NoteHooks.h"
#include "note/NoteOperations.h"
#include "note/frmMain.h"
#include "platform/editor/EditorKeys.h"

#include <optional>

namespace {
// A mixed selection reads as null and stays null, which leaves its format as it is.
std::optional<bool> negated(std::optional<bool> v) {
    return v ? std::optional<bool>(!*v) : std::nullopt;
}
} // namespace

void frmMain::rtbBody_KeyPress(int keyAscii) {
    switch (keyAscii) {
    case ctrlKey('B'):
        rtbBody->setSelBold(negated(rtbBody->SelBold()));
        break;
    case ctrlKey('K'):
        BlankNote(*this);
        break;
    case ctrlKey('L'):
    case ctrlKey('O'):
        LoadNote(*this);
        break;
    case ctrlKey('N'):
        LaunchAnother();
        break;
    case ctrlKey('Q'): // keep the Hide Hotkeys state, as the menu's Exit does
        noteHooks().exitMenu(*this);
        break;
    case ctrlKey('S'):
        SaveNote(*this, SaveKind::NoteFile);
        break;
    case ctrlKey('T'):
        SaveNote(*this, SaveKind::PlainText);
        break;
    case ctrlKey('U'):
        rtbBody->setSelUnderline(negated(rtbBody->SelUnderline()));
        break;
    default:
        break;
    }
}
