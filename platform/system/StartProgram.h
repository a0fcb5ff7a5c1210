#pragma once
// Starting other programs, always with an argument list (never a shell command line).
#include <QString>
#include <QStringList>
#include <functional>

// Starts a program detached; false with the reason in `error` when it cannot be started.
bool startProgram(const QString &program, const QStringList &arguments, QString *error);
// Starts a program detached with its output discarded, for work nobody waits for: the caller
// goes on at once and hears nothing of how it went.
void startInBackground(const QString &program, const QStringList &arguments);
// The program that shows a help file given as its one argument.
QString helpViewerProgram();

// Tests replace starting programs, both kinds (an empty hook restores the real one); `error`
// is null for a start in the background.
using StartProgramHook =
    std::function<bool(const QString &program, const QStringList &arguments, QString *error)>;
void setStartProgramHook(StartProgramHook hook);
