// Ctrl-key hotkeys typed into the editor. Every key reaches the editor afterwards; a control
// character inserts nothing there (RichTextBox::keyPressEvent).
#include "note/Globals.h"
#include "note/NoteFileCommands.h"
#include "note/NoteHooks.h"
#include "note/frmMain.h"

#include <optional>

namespace {
// A mixed selection reads as null and stays null, which leaves its format as it is.
std::optional<bool> negated(std::optional<bool> v) {
    return v ? std::optional<bool>(!*v) : std::nullopt;
}
} // namespace

void frmMain::rtbBody_KeyPress(int keyAscii) {
    switch (keyAscii) {
    case 2: // Ctrl+B
        rtbBody->setSelBold(negated(rtbBody->SelBold()));
        break;
    case 11: // Ctrl+K
        BlankNote(*this);
        break;
    case 12: // Ctrl+L
    case 15: // Ctrl+O
        LoadNote(*this);
        break;
    case 14: // Ctrl+N
        LaunchAnother();
        break;
    case 17: // Ctrl+Q: keep the Hide Hotkeys state, as the menu's Exit does
        noteHooks().exitMenu(*this);
        break;
    case 19: // Ctrl+S
        SaveNote(*this, true);
        break;
    case 20: // Ctrl+T
        SaveNote(*this, false);
        break;
    case 21: // Ctrl+U
        rtbBody->setSelUnderline(negated(rtbBody->SelUnderline()));
        break;
    default:
        break;
    }
}
