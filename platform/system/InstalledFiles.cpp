#include "platform/system/InstalledFiles.h"

#include "platform/system/Program.h"

#include <QDir>
#include <QFileInfo>

// The build gives the folders of an installed program relative to its executable's folder
// (from the install layout, "../share/stikora" and "../lib/<arch>/stikora" for /usr);
// Windows keeps everything beside the program.
#ifndef STIKORA_DATA_FROM_BIN
#define STIKORA_DATA_FROM_BIN ""
#endif
#ifndef STIKORA_MODULES_FROM_BIN
#define STIKORA_MODULES_FROM_BIN ""
#endif

ProgramFolders programFoldersFor(const QString &programFolder) {
    const QString data = QStringLiteral(STIKORA_DATA_FROM_BIN);
    const QString modules = QStringLiteral(STIKORA_MODULES_FROM_BIN);
    if (!data.isEmpty()) {
        const QDir bin(programFolder);
        const QString installed = QDir::cleanPath(bin.filePath(data));
        if (QFileInfo(installed).isDir())
            return {QDir::toNativeSeparators(installed),
                    QDir::toNativeSeparators(QDir::cleanPath(bin.filePath(modules)))};
    }
    return {programFolder, programFolder};
}

const ProgramFolders &programFolders() {
    static const ProgramFolders folders = programFoldersFor(programDirectory());
    return folders;
}

QString programDataFile(const QString &name) {
    const QString &dir = programFolders().data;
    // A root folder already ends with its separator.
    return dir.endsWith(QDir::separator()) ? dir + name : dir + QDir::separator() + name;
}
