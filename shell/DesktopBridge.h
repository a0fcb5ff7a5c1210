#pragma once
// What Linux desktops read instead of the Windows shell's registry: a desktop entry and a
// shared-mime-info package for note files, the note icon, and the autostart entry of the
// run-once companion that reopens notes at the next logon. Does nothing on Windows.
#include <QString>

// Installs, in the user's XDG data folder, applications/stikora.desktop (opening note files
// with `programPath`), mime/packages/stikora.xml (*.not is application/x-stikora-note) and
// icons/hicolor/scalable/apps/stikora.svg, then starts update-mime-database and
// update-desktop-database, where they are installed, to refresh the MIME and desktop
// databases in the background.
void installDesktopIntegration(const QString &programPath);

// Makes sure the user's autostart folder starts the run-once companion at logon.
void ensureRunOnceAutostart();

// The run-once companion beside the running program.
QString runOnceCompanionPath();

// A desktop entry's Exec value: the arguments quoted and escaped as desktop entries require
// (the quoted program first), followed by `fieldCode` ("%f") unless empty.
QString desktopExecLine(const QString &program, const QString &fieldCode);
