#include "shell/DesktopBridge.h"

#include "platform/io/ExistingFile.h"
#include "platform/io/SafeFile.h"
#include "platform/system/Program.h"
#include "platform/system/StartProgram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
const QString kMimeType = QStringLiteral("application/x-stikora-note");
const QString kId = QLatin1String(kApplicationId);

QString dataHome() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString entryName() {
    return QStringLiteral("applications/") + kId + QStringLiteral(".desktop");
}
QString mimePackageName() {
    return QStringLiteral("mime/packages/") + kId + QStringLiteral(".xml");
}
QString appIconName() {
    return QStringLiteral("icons/hicolor/scalable/apps/") + kId + QStringLiteral(".svg");
}
QString typeIconName() {
    return QStringLiteral("icons/hicolor/scalable/mimetypes/application-x-stikora-note.svg");
}
// What earlier versions wrote for the user, under the program's bare name.
const QStringList kEarlierCopies = {
    QStringLiteral("applications/stikora.desktop"),
    QStringLiteral("mime/packages/stikora.xml"),
    QStringLiteral("icons/hicolor/scalable/apps/stikora.svg"),
};

// Writes `bytes` unless the file already holds them.
void ensureFile(const QString &path, const QByteArray &bytes) {
    if (readRegularFile(path, 16 * 1024 * 1024) == bytes) return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString error;
    writeFileAtomically(path, bytes, &error);
}

// Removes the file at `path`, if there is one; true when it was there.
bool removeFile(const QString &path) {
    return QFileInfo(path).isFile() && QFile::remove(path);
}

// A database refresh can take seconds at a first start: it runs on its own, and the note
// starts without waiting for it.
void runTool(const QString &tool, const QStringList &arguments) {
    const QString exe = QStandardPaths::findExecutable(tool);
    if (!exe.isEmpty()) startInBackground(exe, arguments);
}

QByteArray resource(const QString &name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One argument of an Exec line, before the value's own escaping: quoted when it holds a
// character the desktop would otherwise take apart, with ", `, $ and \ escaped inside.
QString execArgument(const QString &arg, bool alwaysQuote) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // An empty argument needs its quotes, or it would vanish from the line.
    bool quote = alwaysQuote || arg.isEmpty();
    for (QChar c : arg)
        quote = quote || reserved.contains(c);
    if (!quote) return arg;
    QString out = QStringLiteral("\"");
    for (QChar c : arg) {
        // These four keep a meaning inside double quotes: a$b becomes "a\$b". The other reserved
        // characters need only the quotes.
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') out += u'\\';
        out += c;
    }
    return out + u'"';
}

// The escaping every string value of a desktop entry gets, and '%' of the Exec field codes.
QString escapeValue(const QString &text, bool execValue) {
    QString out;
    for (QChar c : text) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (c == u'%' && execValue)
            out += QStringLiteral("%%");
        else
            out += c;
    }
    return out;
}

// The per-user desktop entry: the installed one's text with this program in it.
QByteArray desktopEntry(const QString &programPath) {
    QString text = QString::fromUtf8(resource(QStringLiteral(":/desktop/stikora.desktop.in")));
    text.replace(QStringLiteral("@STIKORA_TRYEXEC@"), escapeValue(programPath, false));
    text.replace(QStringLiteral("@STIKORA_EXEC@"),
                 desktopExecLine(programPath, QStringLiteral("%f")));
    return text.toUtf8();
}

// The Exec value of the [Desktop Entry] group of the entry at `path`; empty without one.
QString execValueOf(const QString &path) {
    const QStringList lines =
        QString::fromUtf8(readRegularFile(path, 1024 * 1024).value_or(QByteArray())).split(u'\n');
    bool inMain = false;
    for (const QString &line : lines) {
        if (line.startsWith(u'['))
            inMain = line.trimmed() == QStringLiteral("[Desktop Entry]");
        else if (inMain && line.startsWith(QStringLiteral("Exec=")))
            return line.mid(5).trimmed();
    }
    return QString();
}

bool sameProgram(const QString &execProgram, const QString &programPath) {
    const QString found =
        execProgram.contains(u'/') ? execProgram : QStandardPaths::findExecutable(execProgram);
    const QString a = QFileInfo(found).canonicalFilePath();
    return !a.isEmpty() && a == QFileInfo(programPath).canonicalFilePath();
}
} // namespace

QString desktopExecLine(const QString &program, const QString &fieldCode) {
    QString line = escapeValue(execArgument(program, true), true);
    if (!fieldCode.isEmpty()) line += u' ' + fieldCode;
    return line;
}

QString desktopExecProgram(const QString &execValue) {
    // The value's own escapes first (\s \n \t \r \\), then the quoting of the arguments.
    QString value;
    for (qsizetype i = 0; i < execValue.size(); ++i) {
        const QChar c = execValue[i];
        if (c != u'\\' || i + 1 == execValue.size()) {
            value += c;
            continue;
        }
        const QChar e = execValue[++i];
        value += e == u's'   ? QChar(u' ')
                 : e == u'n' ? QChar(u'\n')
                 : e == u't' ? QChar(u'\t')
                 : e == u'r' ? QChar(u'\r')
                             : e;
    }
    qsizetype i = 0;
    while (i < value.size() && value[i] == u' ')
        ++i;
    QString program;
    if (i < value.size() && value[i] == u'"') {
        for (++i; i < value.size() && value[i] != u'"'; ++i) {
            if (value[i] == u'\\' && i + 1 < value.size()) ++i;
            program += value[i];
        }
    } else {
        while (i < value.size() && value[i] != u' ')
            program += value[i++];
    }
    // "%%" is a literal '%' beside the field codes.
    return program.replace(QStringLiteral("%%"), QStringLiteral("%"));
}

bool systemDesktopIntegrationFor(const QString &programPath) {
    QStringList dirs = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    dirs.removeAll(dataHome());
    for (const QString &dir : dirs) {
        const QString entry = dir + u'/' + entryName();
        if (!QFileInfo(entry).isFile() ||
            !sameProgram(desktopExecProgram(execValueOf(entry)), programPath))
            continue;
        for (const QString &other : dirs)
            if (QFileInfo(other + u'/' + mimePackageName()).isFile()) return true;
    }
    return false;
}

QString runOnceCompanionPath() {
    return programDirectory() + QStringLiteral("/stikora-runonce");
}

void installDesktopIntegration(const QString &programPath) {
    const QString data = dataHome();
    if (data.isEmpty()) return;
    bool mimeChanged = false, entriesChanged = false;
    // The copies that earlier versions wrote under the program's bare name are replaced by the
    // ones named after the application id, or by the system's.
    for (const QString &name : kEarlierCopies)
        if (removeFile(data + u'/' + name)) {
            if (name.startsWith(QStringLiteral("mime/"))) mimeChanged = true;
            if (name.startsWith(QStringLiteral("applications/"))) entriesChanged = true;
        }

    if (systemDesktopIntegrationFor(programPath)) {
        // The system's entry and type serve the user; a copy of the user's own would hide
        // them, and one written by a program since gone would open note files with nothing.
        mimeChanged = removeFile(data + u'/' + mimePackageName()) || mimeChanged;
        entriesChanged = removeFile(data + u'/' + entryName()) || entriesChanged;
        removeFile(data + u'/' + appIconName());
        removeFile(data + u'/' + typeIconName());
    } else {
        const QByteArray icon = resource(QStringLiteral(":/icons/stikora.svg"));
        ensureFile(data + u'/' + appIconName(), icon);
        ensureFile(data + u'/' + typeIconName(), icon);
        ensureFile(data + u'/' + mimePackageName(),
                   resource(QStringLiteral(":/desktop/stikora-mime.xml")));
        ensureFile(data + u'/' + entryName(), desktopEntry(programPath));
        mimeChanged = entriesChanged = true;
    }
    if (mimeChanged && QFileInfo(data + QStringLiteral("/mime/packages")).isDir())
        runTool(QStringLiteral("update-mime-database"), {data + QStringLiteral("/mime")});
    if (entriesChanged && QFileInfo(data + QStringLiteral("/applications")).isDir())
        runTool(QStringLiteral("update-desktop-database"),
                {data + QStringLiteral("/applications")});
}

void ensureRunOnceAutostart() {
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty()) return;
    // TryExec: a desktop skips the entry once the companion is gone (the program removed).
    const QByteArray entry =
        QStringLiteral("[Desktop Entry]\n"
                       "Type=Application\n"
                       "Name=Stikora Reopen Notes\n"
                       "Comment=Reopens the notes that were open when the last session ended\n"
                       "TryExec=%1\n"
                       "Exec=%2\n"
                       "Icon=%3\n"
                       "Terminal=false\n"
                       "NoDisplay=true\n")
            .arg(escapeValue(runOnceCompanionPath(), false),
                 desktopExecLine(runOnceCompanionPath(), QString()), kId)
            .toUtf8();
    ensureFile(config + QStringLiteral("/autostart/stikora-runonce.desktop"), entry);
}
