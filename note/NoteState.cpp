/*
 * Holds the shared settings record and adds or strips a caption's alarm suffix.
 */
#include "note/NoteState.h"

NoteStateRecord NoteState;

void resetNoteState() {
    NoteState = NoteStateRecord();
}

QString captionTitle(const QString &caption) {
    // "Tea (08:30)" gives "Tea"; a caption without " (" comes back whole.
    const qsizetype cut = caption.indexOf(QStringLiteral(" ("));
    return cut < 0 ? caption : caption.left(cut);
}

QString captionWithAlarm(const QString &title, const QString &alarmTime) {
    return title + QStringLiteral(" (") + alarmTime + u')';
}
