#pragma once
// The window that a dialog or message box of the program stands over: the modal dialog open
// now (Properties, About, a file dialog), else the note window. The dialog is transient for
// it, so the window manager keeps it above its owner, and the dialog stands in the always-on-top
// band while it is open: a box hidden behind its own note, or behind another note that is
// always on top, would leave the note looking frozen.
#include <Qt>

class QDialog;
class QWidget;

// The program's main window, the owner of dialogs that no other dialog owns.
void setDialogOwner(QWidget *window);
// The owner for a dialog about to open; none while no window of the program is shown.
QWidget *dialogOwner();
// Gives `dialog`, not shown yet, its owner and its place in the always-on-top band.
void ownDialog(QDialog &dialog);
// The window flags of a dialog of the program: a dialog in the always-on-top band.
constexpr Qt::WindowFlags kDialogBand = Qt::WindowStaysOnTopHint;
