#pragma once
// What the editor makes of keys and mouse buttons for the note: the character code a key
// types (Ctrl+letter gives 1 to 26), the keyboard's way to the popup menu, and the editing
// keys that keep the editor's own meaning.
#include <QKeyEvent>

// The character code Ctrl+`letter` types (with or without Shift): ctrlKey('B') is 2.
constexpr int ctrlKey(char letter) {
    return letter - 'A' + 1;
}

// The code `e` types: Ctrl+letter (without Alt) gives 1 to 26, Alt with a key (without Ctrl,
// which with Alt is AltGr on Windows) nothing, any other key the first character of its text;
// 0 when it types nothing.
int keyAsciiOf(const QKeyEvent &e);
// Alt without Ctrl: an access key or a desktop's key, which types nothing into the text.
bool isAltKey(const QKeyEvent &e);
// The Menu key or Shift+F10.
bool isMenuKey(const QKeyEvent &e);
// Ctrl+Z, X, C, V and A, named in the menu, keep their standard meaning, and Ctrl+Y redoes
// (isRedoKey); every other Ctrl+letter inserts nothing and does nothing else in the editor
// (Qt's own Ctrl+K and Ctrl+U, which delete text on X11, must not fire).
bool keepsEditingMeaning(const QKeyEvent &e);
// Ctrl+Y, which puts back what the last undo took out, as Ctrl+Shift+Z does.
bool isRedoKey(const QKeyEvent &e);
