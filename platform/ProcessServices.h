#pragma once
// What the program asks of its process and the OS: its own file, other running notes,
// the command line, starting programs, window activation, links and memory.
#include <QString>
#include <QStringList>
#include <functional>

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

// True when another process of this program runs for this user. Takes this process's own
// lock on first call; a lock left by a crashed process does not count.
bool previousInstanceRunning();
// Tests point the lock folder elsewhere and forget the process's own lock.
void setInstanceLockDirectory(const QString &dir);

// Starts a program detached, with its arguments as a list (never a shell command line).
bool startProgram(const QString &program, const QStringList &arguments, QString *error);
// The program that shows a help file given as its one argument.
QString helpViewerProgram();

// Lets all pending window events run.
void runPendingEvents();
// Activates a top-level window of this process whose title equals `title`, else one whose
// title starts with it. False when none qualifies.
bool activateWindowByTitle(const QString &title);

// Opens a URL (web page, mailto:) with the desktop's handler; false when none took it.
bool openDocument(const QString &target);

// Tests replace starting programs and opening links (an empty hook restores the real one).
using StartProgramHook =
    std::function<bool(const QString &program, const QStringList &arguments, QString *error)>;
void setStartProgramHook(StartProgramHook hook);
using OpenDocumentHook = std::function<bool(const QString &target)>;
void setOpenDocumentHook(OpenDocumentHook hook);

// Installed physical memory in bytes.
quint64 totalPhysicalMemory();
