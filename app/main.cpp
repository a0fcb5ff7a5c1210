// Stikora: a sticky-notepad. Every process is one note window.
//
// Data flow:
//   start-up   main creates frmMain; Form_Load sets the caption, the Small preset and a random
//              place, reads a note file named on the command line (LoadNote) and makes sure
//              the ".not" type is associated (RegisterFileType); then the window is shown.
//   edit       keys go to rtbBody_KeyPress (hotkeys) and then to the editor; a right click
//              opens the popup menu (frmMenu), whose items run the commands.
//   save       Save As writes the note file (noteFileBytes) atomically; Save Text the text.
//   settings   the Properties dialog carries colour, text format, size, title, on-top and
//              the alarm over to the note; the alarm timer rings at the set minute.
//   close      Form_QueryUnload unloads the menu and, when the session ends, leaves a
//              run-once entry so the note's file is reopened at the next logon.
#include "note/frmMain.h"
#include "platform/ProcessServices.h"

#include <QApplication>

int main(int argc, char **argv) {
    // A note needs window positions and stays-on-top, which native Wayland ignores.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Stikora"));
    QApplication::setOrganizationName(QStringLiteral("Quorvix"));

    frmMain form;
    form.commandLine = commandLineRest(QApplication::arguments());
    form.Form_Load();
    form.show();
    return app.exec();
}
