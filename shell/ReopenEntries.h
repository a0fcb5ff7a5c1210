#pragma once
// Reopen entries: commands in the current user's run-once key that start a note with its file
// at the next logon. The search for a free name and the write run under one lock that all
// notes of the user share, so notes closing together each keep an entry of their own.
#include <QString>

inline const QString kRunOnceKey =
    QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce");

// Writes "<quoted program> <filePath>" as Stikora.Note.n with the first free n (1 to 32767)
// and makes sure the run-once companion starts at logon. An entry that holds the same
// command already is kept and its name returned: one entry per file, however many notes of
// it end. Returns the name used, or an empty text when every name is taken.
QString WriteReopenEntry(const QString &filePath);

// Takes back the entry `name` when it still holds the reopen command for `filePath` (the
// companion may have run it already, and another note may have taken the name since).
void RemoveReopenEntry(const QString &name, const QString &filePath);

// The reopen command for `filePath`: the quoted program path, a space, the path unchanged.
QString reopenCommand(const QString &filePath);
