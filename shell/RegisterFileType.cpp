#include "shell/RegisterFileType.h"

#include "platform/dialogs/MsgBox.h"
#include "platform/io/ExistingFile.h"
#include "platform/registry/Registry.h"
#include "platform/system/InstalledFiles.h"
#include "platform/system/Program.h"
#include "shell/DesktopBridge.h"
#include "shell/RegistryAccess.h"

namespace {
const QString kCommandKey = QStringLiteral("Stikora.Note\\Shell\\Open\\Command");

QString asText(const RegReadResult &value) {
    if (const QString *s = std::get_if<QString>(&value)) return *s;
    if (const int32_t *n = std::get_if<int32_t>(&value)) return QString::number(*n);
    return QString();
}
} // namespace

QString openCommandForProgram() {
    // The file path after the quoted program is not quoted: the start-up takes the whole rest
    // of the command line as one path.
    return u'"' + programExecutablePath() + QStringLiteral("\" %1");
}

// The icon library's name and data format are kept on every system; the separator is the
// system's own. The library is one of the program's data files: beside the program, or in the
// installed data folder of an installed one.
QString defaultIconForProgram() {
    return programDataFile(QStringLiteral("Stikora.icl,0"));
}

void RegisterFileType() {
    QString program = asText(GetRegValue(HKEY_CLASSES_ROOT, kCommandKey, QString()));
    if (!program.isEmpty()) {
        // The reader keeps the terminating NUL: drop it and " %1", then the quotes. Only the
        // enclosing pair goes when there is one: a folder name may hold a '"' of its own.
        program = program.size() < 4 ? QString() : program.chopped(4);
        if (program.size() >= 2 && program.startsWith(u'"') && program.endsWith(u'"'))
            program = program.mid(1, program.size() - 2);
        else
            program.remove(u'"');
    }
    if (fileExists(program)) return;

    {
        // The writes reach the store in one rewrite, under one taking of its lock, so that
        // a start waits for the store at most once.
        RegistryBatch batch;
        CreateRegKey(HKEY_CLASSES_ROOT, QStringLiteral(".not"));
        SetRegValue(HKEY_CLASSES_ROOT, QStringLiteral(".not"), QString(),
                    QStringLiteral("Stikora.Note"), REG_SZ);
        SetRegValue(HKEY_CLASSES_ROOT, QStringLiteral(".not"), QStringLiteral("Content Type"),
                    QStringLiteral("text/plain"), REG_SZ);
        CreateRegKey(HKEY_CLASSES_ROOT, QStringLiteral("Stikora.Note"));
        SetRegValue(HKEY_CLASSES_ROOT, QStringLiteral("Stikora.Note"), QString(),
                    QStringLiteral("Stikora Sticky Notepad"), REG_SZ);
        CreateRegKey(HKEY_CLASSES_ROOT, QStringLiteral("Stikora.Note\\DefaultIcon"));
        SetRegValue(HKEY_CLASSES_ROOT, QStringLiteral("Stikora.Note\\DefaultIcon"), QString(),
                    defaultIconForProgram(), REG_SZ);
        CreateRegKey(HKEY_CLASSES_ROOT, kCommandKey);
        SetRegValue(HKEY_CLASSES_ROOT, kCommandKey, QString(), openCommandForProgram(), REG_SZ);
    }

    // Desktops other than Windows' shell read desktop entries and MIME packages instead.
    installDesktopIntegration(programExecutablePath());

    MsgBox(QStringLiteral("Has associated itself with the .not") + QChar(10) +
               QStringLiteral("file type for increased functionality."),
           vbOKOnly | vbInformation, QStringLiteral("Stikora"));
}
