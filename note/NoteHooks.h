#pragma once
// What the note window and its menu ask of the folders above note/: the popup menu and its
// form, and the Properties dialog. The program sets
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
    // The menu's Properties item (properties/).
    std::function<void(frmMain &)> showProperties = [](frmMain &) {};
};

// The process's hooks; assigning NoteHooks{} makes every one do nothing again.
NoteHooks &noteHooks();
