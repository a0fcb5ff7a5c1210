#pragma once
// The window that a dialog or message box of the program stands over: the modal dialog open
// now (Properties, About, a file dialog), else the note window. The dialog is transient for
// it, so the window manager keeps it above its owner, and while the owner is always on top
// the dialog is too: a box hidden behind its own note would leave the note looking frozen.
class QDialog;
class QWidget;

// The program's main window, the owner of dialogs that no other dialog owns.
void setDialogOwner(QWidget *window);
// The owner for a dialog about to open; none while no window of the program is shown.
QWidget *dialogOwner();
// Gives `dialog`, not shown yet, its owner.
void ownDialog(QDialog &dialog);
