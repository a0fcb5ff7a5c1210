#pragma once
// The note window and its note file: Open, Save As and Save Text, and the record of the
// window as it stands.
#include "files/NoteFile.h"

#include <QByteArray>
#include <QString>
#include <optional>

class frmMain;

// The note as the file would hold it.
NoteFileRecord noteFileRecord(const frmMain &form);
// The same without its body: the items before the RTF text.
NoteFileRecord noteFileItems(const frmMain &form);
// The bytes of the note file of the note window as it stands.
QByteArray noteFileBytes(const frmMain &form);
// Applies what `parsed` holds to the note, item by item in the file's order, up to the first
// bad item (what was read before it stays).
void applyNoteFile(frmMain &form, const NoteFileParse &parsed);

// Reads the note file at `path` into the note; without a path, asks with the Open dialog.
void LoadNote(frmMain &form, std::optional<QString> path = std::nullopt);
// What a save writes: the note file (Save As, Ctrl+S) or its plain text (Save Text, Ctrl+T).
enum class SaveKind { NoteFile, PlainText };
// Save As or Save Text through the Save dialog.
void SaveNote(frmMain &form, SaveKind kind);
