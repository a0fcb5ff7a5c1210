/*
 * Works out where the running executable is and what was typed after its name. The path functions
 * read QCoreApplication, so they need the application object; commandLineIsText needs only argv.
 * The executable path is put together from folder and name unless an override is set.
 */
#include "platform/system/Program.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

QString programDirectory() {
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
}

QString programName() {
    // Only the last suffix is cut: "note.test.exe" gives "note.test".
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

namespace {
QString &executableOverride() {
    static QString path;
    return path;
}
} // namespace

void setProgramExecutablePath(const QString &path) {
    executableOverride() = path;
}

QString programExecutablePath() {
    if (!executableOverride().isEmpty()) return executableOverride();
    // A drive's or the file system's root folder already ends in its separator.
    QString path = programDirectory();
    if (!path.endsWith(QDir::separator())) path += QDir::separator();
#ifdef Q_OS_WIN
    return path + programName() + QStringLiteral(".exe");
#else
    return path + programName();
#endif
}

QString trimSpaces(const QString &text) {
    qsizetype b = 0, e = text.size();
    while (b < e && text[b] == u' ')
        ++b;
    while (e > b && text[e - 1] == u' ')
        --e;
    // For text of spaces only, b has reached e and the result is empty.
    return text.mid(b, e - b);
}

QString commandLineRest(const QStringList &arguments) {
#ifdef Q_OS_WIN
    // The raw command line, so that quotes stay as the user typed them.
    Q_UNUSED(arguments);
    const QString line = QString::fromWCharArray(GetCommandLineW());
    qsizetype i = 0;
    if (line.startsWith(u'"')) {
        i = line.indexOf(u'"', 1);
        // A quote that is never closed makes the whole line the program's name, leaving nothing as
        // the rest.
        i = i < 0 ? line.size() : i + 1;
    } else {
        while (i < line.size() && line[i] != u' ' && line[i] != u'\t')
            ++i;
    }
    return trimSpaces(line.mid(i));
#else
    // Spaces inside an argument are no longer told from those between arguments: "a b" and "c"
    // become "a b c".
    return trimSpaces(arguments.mid(1).join(u' '));
#endif
}

bool commandLineIsText(int argc, char **argv) {
#ifdef Q_OS_WIN
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    return true; // the command line is UTF-16 text already
#else
    for (int i = 1; i < argc; ++i) {
        const QByteArray bytes(argv[i]);
        // Bytes that are not valid in the file name encoding decode to a replacement character,
        // which encodes to other bytes, so the round trip shows the loss.
        if (QFile::encodeName(QFile::decodeName(bytes)) != bytes) return false;
    }
    return true;
#endif
}
