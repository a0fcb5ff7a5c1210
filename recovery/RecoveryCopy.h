#pragma once
// A recovery copy: the complete note file of a note as it stands, with the note's current
// file (what Save As proposes) and the note file it last read or saved whole.
//
//   Stikora recovery 2                   first line, the format
//   <current file, UTF-8, a line break as \n and a backslash as \\>
//   <note file last read or saved, the same>
//   <the note file, bytes to the end>
#include <QByteArray>
#include <QString>
#include <optional>

struct RecoveryCopy {
    QString currentFile;
    QString reopenFile;
    QByteArray noteFile;

    bool operator==(const RecoveryCopy &) const = default;
};

QByteArray serializeRecoveryCopy(const RecoveryCopy &copy);
// nullopt when the bytes are no recovery copy (another format, cut before the note file).
std::optional<RecoveryCopy> parseRecoveryCopy(const QByteArray &bytes);
