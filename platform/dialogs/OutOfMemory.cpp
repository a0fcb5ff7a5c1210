/*
 * Turns std::bad_alloc into a message box and a false result at two levels: around a single
 * command, and around the delivery of an event. Other exceptions pass through both.
 */
#include "platform/dialogs/OutOfMemory.h"

#include "platform/AppInfo.h"
#include "platform/dialogs/MsgBox.h"

#include <cstdio>
#include <new>

bool runWithinMemory(const std::function<void()> &command, const QString &message) {
    try {
        command();
        return true;
    } catch (const std::bad_alloc &) {
        // Unwinding has already destroyed the command's locals, so the box can use the memory they
        // held.
        MsgBox(message, vbOKOnly | vbCritical, QString::fromLatin1(kAppTitle));
        return false;
    }
}

bool NoteApplication::notify(QObject *receiver, QEvent *event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc &) {
        // Written before the box, which needs memory of its own.
        std::fprintf(stderr, "Stikora: not enough memory for a command; it was stopped.\n");
        MsgBox(QStringLiteral("There is not enough memory for this command. It was stopped."),
               vbOKOnly | vbCritical, QString::fromLatin1(kAppTitle));
        return false;
    }
}
