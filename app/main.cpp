// Stikora: a sticky-notepad. Every process is one note window.
//
// Data flow (docs/architecture.md has the folders and the whole way of a note):
//   joining    connectSubsystems gives the note its hooks into the menu, the dialogs and
//              the shell, which note/ may not include.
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
#include "app/Subsystems.h"
#include "note/NoteRecovery.h"
#include "note/frmMain.h"
#include "platform/AppInfo.h"
#include "platform/a11y/Accessibility.h"
#include "platform/dialogs/OutOfMemory.h"
#include "platform/editor/CaretRest.h"
#include "platform/editor/DocumentLoad.h"
#include "platform/io/SafeFile.h"
#include "platform/system/AbruptEnd.h"
#include "platform/system/HomeFolder.h"
#include "platform/system/Program.h"
#include "platform/system/SessionEvents.h"
#include "platform/system/StandardStreams.h"
#include "platform/window/DesktopTheme.h"
#include "platform/window/GraphicalSession.h"
#include "platform/window/ProgramIcon.h"
#include "platform/window/StartupActivation.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

namespace {
[[noreturn]] void endNow() {
    cancelAbruptEnd();
    std::fflush(nullptr);
    std::_Exit(0);
}
} // namespace

int main(int argc, char **argv) {
    openMissingStandardStreams();
    settleUserFolders();
    if (!chooseGraphicalSession(argv)) return 1;

    // A file-size limit turns a save into a failed one with its message, not a killed note.
    ignoreFileSizeSignal();
    takeStartupActivation();
    prepareAccessibilityBridge();
    holdBackDesktopTheme();
    beginToolkitStart();
    NoteApplication app(argc, argv);
    endToolkitStart();
    releaseSessionProbe();
    restoreDesktopEnvironment();
    dropStartupActivation();
    startAccessibilityBridge();
    installAccessibleInterfaces();
    QApplication::setApplicationName(QStringLiteral("Stikora"));
    QApplication::setOrganizationName(QString::fromLatin1(kCompanyName));
    CaretRest caretRest;

    // The session ending and a termination request close the note with their reasons;
    // one that comes before the window is shown (during a message of the start-up) ends the
    // process once the start-up returns.
    connectSubsystems();
    SessionEvents session;
    frmMain form;
    setProgramIconAfterFirstPaint(form);
    bool ended = false;
    auto endWith = [&](CloseReason reason) {
        if (ended) return;
        ended = true;
        form.closeForReason(reason);
        // During the read of a long note the event loop is a nested one that waits for the
        // reading worker: the process ends here, with its recovery copy and reopen entry
        // written by the close.
        if (DocumentLoad::underWay()) endNow();
        QCoreApplication::exit(0);
    };
    // The close box during such a read: the window has gone, the process follows.
    QObject::connect(&app, &QGuiApplication::lastWindowClosed, &form, [] {
        if (DocumentLoad::underWay()) endNow();
    });
    // The request to save writes what the next logon needs and leaves the note open; the
    // session's end itself is the toolkit quitting after it.
    QObject::connect(&session, &SessionEvents::sessionSaving, &form,
                     [&] { form.commitSessionData(); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &form, [&] {
        if (form.isVisible()) endWith(CloseReason::SessionEnd);
    });
    QObject::connect(&session, &SessionEvents::terminationRequested, &form,
                     [&] { endWith(CloseReason::EndRequest); });
    // A request to end while the note's thread is held in a long layout, beyond the reach of
    // its event loop: the watcher thread writes the reopen entry and ends the process.
    session.setEndWhileBusy([&] {
        cancelAbruptEnd();
        form.endWhileBusy();
    });
    // Taken back before the form goes.
    struct BusyEndRemover {
        SessionEvents &session;
        ~BusyEndRemover() { session.setEndWhileBusy(nullptr); }
    } busyEndRemover{session};
    // A display that goes away ends the process at once: the recovery copy is written first.
    onAbruptEnd([&] { form.recovery->writeNow(); });

    form.commandLine = commandLineRest(QApplication::arguments());
    form.commandLineIsText = commandLineIsText(argc, argv);
    form.Form_Load();
    if (ended) return cancelAbruptEnd(), 0;
    carryStartupActivation(form);
    form.show();
    const int code = app.exec();
    cancelAbruptEnd();
    return code;
}
