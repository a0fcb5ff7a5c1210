#pragma once
// Files as the program sees them: the existing-file rule and whole-file reads and writes.
#include <QByteArray>
#include <QString>
#include <optional>

// An existing file is an ordinary file that is not hidden (on Unix: its name does not start
// with "."). An empty path and a directory count as missing. A name with the wildcards * or ?
// counts as existing when it matches such a file in its folder (opening it then fails).
bool fileExists(const QString &path);

// The whole file, or nullopt when it is no regular file, is longer than `maxBytes` or cannot
// be opened or read (platform/io/SafeFile.h).
std::optional<QByteArray> readWholeFile(const QString &path, QString *error = nullptr,
                                        qint64 maxBytes = 16 * 1024 * 1024);

// Writes the file atomically: a failure leaves an existing file as it was and no temporary
// file behind, and gives the reason in `error`.
bool writeWholeFile(const QString &path, const QByteArray &data, QString *error);
