#pragma once
// Where the program finds the files it ships besides its executable: the user's guide, the
// icon library and the audio module. An installed program (<prefix>/bin/stikora) has them in
// its prefix's data and library folders (<prefix>/share/stikora, <prefix>/lib/.../stikora);
// a program run from its build tree, and every program on Windows, has them beside itself.
#include <QString>

struct ProgramFolders {
    QString data;    // the guide, the icon library
    QString modules; // the audio module
};

// The folders of a program whose executable is in `programFolder`: the prefix's folders when
// the prefix's data folder for the program is there, else `programFolder` for both. The one
// place that tells an installed program from one in its build tree.
ProgramFolders programFoldersFor(const QString &programFolder);

// The same for the running program (decided once).
const ProgramFolders &programFolders();

// A data file of the running program: its data folder, the system's separator and `name`.
QString programDataFile(const QString &name);
