#pragma once
// The note file (".not"): lines 1 to 8 of settings, then the note's text as RTF.
//
//   ;Stikora Sticky Notepad 1.73          header (not examined by the reader)
//   Shopping (17:30)                      caption, a whole line
//   2505,1740,4095,2940,8454143,3         Left,Top,Width,Height (outer, twips),colour,NoteSize
//   #FALSE#                               SizeMinimised
//   #FALSE#                               SizeMaximised
//   #TRUE#                                OnTop
//   #TRUE#,"C:\SOUNDS\BELL.WAV"           AlarmOn,"AlarmWave"
//   17:30                                 AlarmTime, five characters
//   {\rtf1 ...}                           TextRTF, then one more CR LF
#include <QByteArray>
#include <QString>
#include <optional>

class frmMain;

inline constexpr int kVersionMajor = 1;
inline constexpr int kVersionMinor = 73;
inline constexpr int kVersionRevision = 1;

// The bytes of the note file of the note window as it stands.
QByteArray noteFileBytes(const frmMain &form);

// Reads the note file at `path` into the note; without a path, asks with the Open dialog.
void LoadNote(std::optional<QString> path = std::nullopt);
// Save As (asNote true) or Save Text (false) through the Save dialog.
void SaveNote(bool asNote);
