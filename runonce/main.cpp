// stikora-runonce: started at logon by its autostart entry, it does what the Windows shell
// does with the current user's run-once key: for each value, remove it first, then start its
// command. A command is a quoted program path followed by the rest of the line, which is given
// to the program unchanged as one argument (no shell is involved). Nothing else is removed;
// an empty or missing key does nothing.
//
// Before any note starts, it claims the recovery copies of the notes that ended without the
// user's choice: a command whose file has a copy starts with the copy handed to it, so that
// the note opens once, with the recovered text; each other copy starts a note of its own.
#include "platform/io/SafeFile.h"
#include "platform/registry/Registry.h"
#include "platform/system/HomeFolder.h"
#include "platform/system/StandardStreams.h"
#include "platform/system/StartProgram.h"
#include "recovery/RecoveryStore.h"
#include "shell/RegistryAccess.h"
#include "shell/ReopenEntries.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstdio>

namespace {
struct Command {
    QString program;
    QStringList arguments;
};

// "\"program\" rest" or, without quotes, "program rest". A program path may hold '"' itself
// (a folder name on Linux may): the closing quote is the first one, followed by a space or
// the end, after which the quoted text names an existing file.
Command splitCommand(const QString &text) {
    QString program, rest;
    if (text.startsWith(u'"')) {
        qsizetype close = -1;
        for (qsizetype q = text.indexOf(u'"', 1); q >= 0; q = text.indexOf(u'"', q + 1)) {
            if (q + 1 < text.size() && text[q + 1] != u' ') continue;
            if (close < 0) close = q;
            if (QFileInfo(text.mid(1, q - 1)).isFile()) {
                close = q;
                break;
            }
        }
        if (close < 0) close = text.indexOf(u'"', 1);
        program = close < 0 ? text.mid(1) : text.mid(1, close - 1);
        rest = close < 0 ? QString() : text.mid(close + 1);
    } else {
        const qsizetype space = text.indexOf(u' ');
        program = space < 0 ? text : text.left(space);
        rest = space < 0 ? QString() : text.mid(space);
    }
    if (rest.startsWith(u' ')) rest.remove(0, 1);
    Command c{program, {}};
    if (!rest.isEmpty()) c.arguments << rest;
    return c;
}
// Every command is taken out of the key in one rewrite of the store before any of them
// runs, so a command that fails or hangs is not repeated; if that rewrite fails, none runs
// (each would run again at the next logon). An empty or missing key gives none.
QStringList takeCommands() {
    uint32_t key = 0;
    if (Registry::RegOpenKeyExA(HKEY_CURRENT_USER, Registry::textBytes(kRunOnceKey).constData(), 0,
                                kRegAccessAll, &key) != 0)
        return {};
    QStringList commands;
    {
        RegistryBatch batch;
        QList<QByteArray> names;
        Registry::RegEnumValueNames(key, &names);
        for (const QByteArray &name : names) {
            RegReadResult value;
            ReadRegValue(key, Registry::textFromBytes(name), value);
            const QString *text = std::get_if<QString>(&value);
            if (!text) continue; // only texts are commands; other values stay
            if (Registry::RegDeleteValueA(key, name.constData()) != 0) continue;
            commands << *text;
        }
        if (!batch.commit()) commands.clear();
    }
    Registry::RegCloseKey(key);
    return commands;
}
} // namespace

int main(int argc, char **argv) {
    openMissingStandardStreams();
    settleUserFolders();
    ignoreFileSizeSignal();
    QCoreApplication app(argc, argv);
    QStringList commands = takeCommands();
    QList<ClaimedCopy> claims = claimOrphanCopies();
    const int recovered = int(claims.size());
    bool counted = false;
    // Starts with the claimed copy handed over, the first one told how many there are.
    auto start = [&](const QString &program, const QStringList &arguments, const QString &claimed) {
        if (!claimed.isEmpty()) qputenv(kRecoverVariable, claimed.toLocal8Bit());
        if (!claimed.isEmpty() && !counted)
            qputenv(kRecoveredCountVariable, QByteArray::number(recovered)), counted = true;
        QString error;
        if (!startProgram(program, arguments, &error))
            std::fprintf(stderr, "stikora-runonce: could not start \"%s\": %s\n",
                         qPrintable(program), qPrintable(error));
        qunsetenv(kRecoverVariable);
        qunsetenv(kRecoveredCountVariable);
    };
    for (QString command : commands) {
        if (command.endsWith(QChar(0))) command.chop(1);
        const Command c = splitCommand(command);
        if (c.program.isEmpty()) continue;
        QString claimed;
        if (!c.arguments.isEmpty()) {
            const QString file = QFileInfo(c.arguments.first()).absoluteFilePath();
            for (qsizetype i = 0; i < claims.size(); ++i)
                if (claims[i].copy.reopenFile == file) {
                    claimed = claims.takeAt(i).path;
                    break;
                }
        }
        start(c.program, c.arguments, claimed);
    }
    const QString program = QStandardPaths::findExecutable(
        QStringLiteral("stikora"), {QCoreApplication::applicationDirPath()});
    for (const ClaimedCopy &claim : claims)
        start(program, {}, claim.path);
    return 0;
}
