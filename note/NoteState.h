#pragma once
// The note's settings that neither the window nor its editor hold. One record per process,
// read and written field by field on the UI thread.
#include <QString>
#include <cstdint>

struct NoteStateRecord {
    bool OnTop = false;                       // stays above all other windows
    bool AlarmOn = false;                     // an alarm is armed
    QString AlarmWave;                        // wave file the alarm plays; empty for none
    int NoteSize = 0;                         // size preset 0..5 (a note file may carry up to 255)
    QString AlarmTime = QString(5, QChar(0)); // "hh:mm"; five NULs until first set
    // Preset dimensions in twips; 32 bits so that presets of large screens stay exact.
    int32_t SizeHeight = 0;
    int32_t SizeWidth = 0;
    bool SizeMinimised = false;
    bool SizeMaximised = false;
};

extern NoteStateRecord NoteState;

// Back to the values of a process that just started (tests).
void resetNoteState();

// The alarm suffix of a caption starts at the first " (".
QString captionTitle(const QString &caption);
// The caption of a title with an armed alarm at `alarmTime`.
QString captionWithAlarm(const QString &title, const QString &alarmTime);
