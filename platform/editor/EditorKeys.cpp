/*
 * Sorts key events by key code and modifiers, keeping no state between calls. Ctrl and Alt each
 * count only while the other is up, so AltGr, sent as both, falls through to the text it types.
 */
#include "platform/editor/EditorKeys.h"

namespace {
bool ctrlWithoutAlt(const QKeyEvent &e) {
    return e.modifiers().testFlag(Qt::ControlModifier) && !e.modifiers().testFlag(Qt::AltModifier);
}
} // namespace

bool isAltKey(const QKeyEvent &e) {
    return e.modifiers().testFlag(Qt::AltModifier) && !e.modifiers().testFlag(Qt::ControlModifier);
}

int keyAsciiOf(const QKeyEvent &e) {
    if (isAltKey(e)) return 0;
    // Worked out from the key, not from its text: Ctrl+C gives 67 - 65 + 1 = 3.
    if (ctrlWithoutAlt(e) && e.key() >= Qt::Key_A && e.key() <= Qt::Key_Z)
        return e.key() - Qt::Key_A + 1;
    return e.text().isEmpty() ? 0 : e.text().at(0).unicode();
}

bool isMenuKey(const QKeyEvent &e) {
    const Qt::KeyboardModifiers mods = e.modifiers() & ~Qt::KeypadModifier;
    return (e.key() == Qt::Key_Menu && mods == Qt::NoModifier) ||
           (e.key() == Qt::Key_F10 && mods == Qt::ShiftModifier);
}

// Looks at the key alone, so the caller must check for Ctrl first.
bool keepsEditingMeaning(const QKeyEvent &e) {
    switch (e.key()) {
    case Qt::Key_Z:
    case Qt::Key_X:
    case Qt::Key_C:
    case Qt::Key_V:
    case Qt::Key_A:
        return true;
    default:
        return false;
    }
}

bool isRedoKey(const QKeyEvent &e) {
    const Qt::KeyboardModifiers mods =
        e.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    return e.key() == Qt::Key_Y && mods == Qt::ControlModifier;
}
