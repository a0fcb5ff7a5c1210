#pragma once
// The running program's own file, and the command line it was started with.
#include <QString>
#include <QStringList>

// The folder that holds the running program file, and that file's name without extension.
QString programDirectory();
QString programName();
// The program's own executable: folder, separator, name (and ".exe" on Windows).
QString programExecutablePath();
// Tests name another program file to start as "this program"; empty restores the real one.
void setProgramExecutablePath(const QString &path);

// The command line after the program's name as one text, surrounding spaces removed; no
// quotes are removed. On Unix the shell split it already: the arguments joined by spaces.
QString commandLineRest(const QStringList &arguments);
// False when an argument after the program's name is bytes that no text stands for (a file
// name that is not UTF-8): the text of commandLineRest then names another file.
bool commandLineIsText(int argc, char **argv);
// The text without leading and trailing spaces (only the space character counts).
QString trimSpaces(const QString &text);
