#include "note/NoteOperations.h"

#include "platform/AppInfo.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/system/Program.h"
#include "platform/system/StartProgram.h"

#include <QDir>

void LaunchAnother() {
    // The program file is passed as the program itself, never through a shell, so a folder
    // with spaces (or shell characters) in its name works.
    const QString program = programExecutablePath();
    QString reason;
    if (!startProgram(program, {}, &reason))
        MsgBox(QStringLiteral("Cannot start another note from %1:\n%2")
                   .arg(QDir::toNativeSeparators(program), reason),
               vbOKOnly | vbCritical, QString::fromLatin1(kAppTitle));
}
