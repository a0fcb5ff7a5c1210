#pragma once
// What Linux desktops read instead of the Windows shell's registry: a desktop entry and a
// shared-mime-info package for note files, the note icon, and the autostart entry of the
// run-once companion that reopens notes at the next logon. Does nothing on Windows.
#include <QString>

// The application id: the name of the desktop entry, the MIME package, the AppStream
// metadata and the application's icon, installed or per user.
inline constexpr char kApplicationId[] = "example.stikora.Stikora";

// Makes the desktop open note files with `programPath`. When the system's data folders hold
// a desktop entry for that very program and the note files' MIME package (an installed
// program), the user needs no copies of them: copies of the user's own are removed. Otherwise
// installs, in the user's XDG data folder, applications/<id>.desktop (opening note files with
// `programPath`), mime/packages/<id>.xml (*.not is application/x-stikora-note) and the icons.
// Copies written by earlier versions under the name "stikora" go. Then starts
// update-mime-database and update-desktop-database, where they are installed, on the user's
// folders, to refresh the MIME and desktop databases in the background.
void installDesktopIntegration(const QString &programPath);

// Whether a data folder of the system (XDG_DATA_DIRS, the user's own left out) holds the
// desktop entry that opens note files with `programPath` and the note files' MIME package.
bool systemDesktopIntegrationFor(const QString &programPath);

// Makes sure the user's autostart folder starts the run-once companion at logon.
void ensureRunOnceAutostart();

// The run-once companion beside the running program.
QString runOnceCompanionPath();

// A desktop entry's Exec value: the arguments quoted and escaped as desktop entries require
// (the quoted program first), followed by `fieldCode` ("%f") unless empty.
QString desktopExecLine(const QString &program, const QString &fieldCode);
// The program an Exec value starts: its first argument, unescaped and unquoted (a bare name
// as given); empty when there is none.
QString desktopExecProgram(const QString &execValue);
