#pragma once
// What the note window and its menu ask of the folders above note/: the popup menu and its
// form, the file-type association, the reopen entry and the two dialogs. The program sets
// them once before the note loads (app/Subsystems.cpp); each does nothing until then.
#include <QPoint>
#include <QString>
#include <functional>

class frmMain;

struct NoteHooks {
    // The popup menu at a right click, returning once it has closed (menu/).
    std::function<void(frmMain &, const QPoint &)> popUpMenu = [](frmMain &, const QPoint &) {};
    // Ctrl+Q: the menu's hidden Exit, which keeps the Hide Hotkeys choice (menu/).
    std::function<void(frmMain &)> exitMenu = [](frmMain &) {};
    // The note closes: the menu form goes with it (menu/).
    std::function<void()> unloadMenu = [] {};
    // The end of the start-up: the ".not" type is associated with this program (shell/).
    std::function<void()> registerFileType = [] {};
    // The session ends with the note's file: it is reopened at the next logon (shell/).
    // Returns the entry's name, empty when none was written.
    std::function<QString(const QString &)> writeReopenEntry = [](const QString &) {
        return QString();
    };
    // A logout that was cancelled, then the user's own close: the entry written for the
    // logout goes again (shell/).
    std::function<void(const QString &name, const QString &file)> removeReopenEntry =
        [](const QString &, const QString &) {};
    // The session ends with a recovery copy: the companion runs at the next logon (shell/).
    std::function<void()> startCompanionAtLogon = [] {};
    // The menu's Properties and About items (properties/, about/).
    std::function<void(frmMain &)> showProperties = [](frmMain &) {};
    std::function<void(frmMain &)> showAbout = [](frmMain &) {};
};

// The process's hooks; assigning NoteHooks{} makes every one do nothing again.
NoteHooks &noteHooks();
