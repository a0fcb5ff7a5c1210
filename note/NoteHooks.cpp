/*
 * Keeps the process's one hook table, built on first call.
 */
#include "note/NoteHooks.h"

NoteHooks &noteHooks() {
    static NoteHooks hooks;
    return hooks;
}
