#pragma once
// Using Stikora...: the help file among the program's data files, shown by the help viewer.
#include <QString>

// The program's data folder (beside the program, or the installed data folder), a separator
// and the help file's name.
QString helpFilePath();
// Starts the help viewer with `path` as its one argument when the file exists; otherwise
// tells the user that help is unavailable. A viewer that cannot be started is reported.
void openHelpFile(const QString &path);
