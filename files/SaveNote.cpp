/*
 * Does nothing: a call has no effect, whatever its argument.
 */
#include "files/NoteFile.h"

void SaveNote(bool) {}
