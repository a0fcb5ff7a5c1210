#pragma once
// The note file (".not") as data: lines 1 to 8 of settings, then the note's text as RTF.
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
//
// Plain code over Qt Core: the note window builds a record to save and applies a parsed one
// (note/NoteRecord.cpp); the tests and the fuzz target use it without a window.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

struct NoteFileRecord {
    QString caption;
    // The outer window in twips: whole numbers when read, the window's own values when saved.
    double left = 0, top = 0, width = 0, height = 0;
    uint32_t backColor = 0;
    uint8_t noteSize = 0;
    bool sizeMinimised = false;
    bool sizeMaximised = false;
    bool onTop = false;
    bool alarmOn = false;
    // Absent when the file's alarm item is a word such as True rather than "#TRUE#": then
    // no wave item follows it and the note keeps its wave.
    std::optional<QString> alarmWave;
    QString alarmTime; // five characters
    // Line 9 to the end of the file as it stands, line ends included: the writer puts the
    // control's RTF and one CR LF here, the reader gives all of it to the control.
    QByteArray body;

    bool operator==(const NoteFileRecord &) const = default;
};

// The items in the order of the file; the reader fails at one of them.
enum class NoteFileItem {
    Header,
    Caption,
    Left,
    Top,
    Width,
    Height,
    BackColor,
    NoteSize,
    SizeMinimised,
    SizeMaximised,
    OnTop,
    AlarmOn,
    AlarmWave,
    AlarmTime,
};
const char *noteFileItemName(NoteFileItem item);

struct NoteFileParse {
    // Every item before `failed`; the whole record when nothing failed.
    NoteFileRecord record;
    std::optional<NoteFileItem> failed;
    QString why; // what was wrong with the failed item

    bool complete() const { return !failed; }
    bool has(NoteFileItem item) const { return !failed || item < *failed; }
};

// Marks a caption, wave path or alarm time written in UTF-8 because the code page cannot hold
// it (the byte-order mark of UTF-8); every other text is in the code page.
inline const QByteArray kUtf8Mark = QByteArrayLiteral("\xEF\xBB\xBF");

NoteFileParse parseNoteFile(const QByteArray &bytes);

// Bounds on a note file read from disk; beyond them it counts as damaged.
struct NoteFileLimits {
    qint64 maxHead = 1 << 20;   // lines 1 to 8: a caption, a wave path and short items
    qint64 maxBody = 256 << 20; // the RTF text, far more than any note holds
};
// The note file at `path` as parseNoteFile reads it, within `limits`. What is no regular
// file (a FIFO, a device, a folder), cannot be read or is beyond the bounds fails at the
// header, with the reason in `why`.
NoteFileParse readNoteFile(const QString &path, const NoteFileLimits &limits = {});
QByteArray serializeNoteFile(const NoteFileRecord &record);
