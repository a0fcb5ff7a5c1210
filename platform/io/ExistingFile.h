#pragma once
// The program's existing-file rule. Whole files are read and written with SafeFile.h.
#include <QString>

// An existing file is an ordinary file that is not hidden (on Unix: its name does not start
// with "."). An empty path and a directory count as missing. A name with the wildcards * or ?
// counts as existing when it matches such a file in its folder (opening it then fails).
bool fileExists(const QString &path);
