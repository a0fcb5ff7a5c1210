#include "menu/HelpCommand.h"

#include "platform/AppInfo.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/io/ExistingFile.h"
#include "platform/system/InstalledFiles.h"
#include "platform/system/StartProgram.h"

#include <QDir>

QString helpFilePath() {
    return programDataFile(QLatin1String(kHelpFileName));
}

void openHelpFile(const QString &path) {
    const QString title = QStringLiteral("Using Stikora...");
    if (!fileExists(path)) {
        // The message names the file as shipped, whatever the path looked for.
        MsgBox(QStringLiteral("Stikora32.hlp cannot be found, try reinstalling it.") +
                   QStringLiteral("\r\n") + QStringLiteral("Meanwhile help is unavailable."),
               vbOKOnly | vbInformation, title);
        return;
    }
    // The path is one argument of its own, so spaces or shell characters in the program's
    // directory can neither split it nor run anything.
    const QString viewer = helpViewerProgram();
    QString error;
    if (!startProgram(viewer, {QDir::toNativeSeparators(path)}, &error))
        MsgBox(QStringLiteral("The help viewer %1 cannot be started: %2").arg(viewer, error),
               vbOKOnly | vbExclamation, title);
}
