#include "shell/DesktopBridge.h"

#include "platform/system/Program.h"
#include "platform/system/StartProgram.h"
#include "platform/io/ExistingFile.h"
#include "platform/io/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
const QString kMimeType = QStringLiteral("application/x-stikora-note");

QString dataHome() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

// Writes `bytes` unless the file already holds them.
void ensureFile(const QString &path, const QByteArray &bytes) {
    if (readRegularFile(path, 16 * 1024 * 1024) == bytes) return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString error;
    writeFileAtomically(path, bytes, &error);
}

// A database refresh can take seconds at a first start: it runs on its own, and the note
// starts without waiting for it.
void runTool(const QString &tool, const QStringList &arguments) {
    const QString exe = QStandardPaths::findExecutable(tool);
    if (!exe.isEmpty()) startInBackground(exe, arguments);
}

QByteArray desktopEntry(const QString &programPath) {
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Stikora Sticky Notepad\n"
                          "GenericName=Sticky Notepad\n"
                          "Comment=Small coloured notes on the desktop\n"
                          "Exec=%1\n"
                          "Icon=stikora\n"
                          "Terminal=false\n"
                          "Categories=Utility;\n"
                          "MimeType=%2;\n")
        .arg(desktopExecLine(programPath, QStringLiteral("%f")), kMimeType)
        .toUtf8();
}

QByteArray mimePackage() {
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
               "  <mime-type type=\"%1\">\n"
               "    <comment>Stikora note</comment>\n"
               "    <sub-class-of type=\"text/plain\"/>\n"
               "    <icon name=\"stikora\"/>\n"
               "    <magic priority=\"50\">\n"
               "      <match type=\"string\" offset=\"0\" value=\";Stikora Sticky Notepad \"/>\n"
               "    </magic>\n"
               "    <glob pattern=\"*.not\"/>\n"
               "  </mime-type>\n"
               "</mime-info>\n")
        .arg(kMimeType)
        .toUtf8();
}

QByteArray noteIcon() {
    QFile f(QStringLiteral(":/icons/stikora.svg"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One argument of an Exec line, before the value's own escaping: quoted when it holds a
// character the desktop would otherwise take apart, with ", `, $ and \ escaped inside.
QString execArgument(const QString &arg, bool alwaysQuote) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool quote = alwaysQuote || arg.isEmpty();
    for (QChar c : arg)
        quote = quote || reserved.contains(c);
    if (!quote) return arg;
    QString out = QStringLiteral("\"");
    for (QChar c : arg) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') out += u'\\';
        out += c;
    }
    return out + u'"';
}

// The escaping every string value of a desktop entry gets, and '%' of the Exec field codes.
QString escapeValue(const QString &text) {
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
        else if (c == u'%')
            out += QStringLiteral("%%");
        else
            out += c;
    }
    return out;
}
} // namespace

QString desktopExecLine(const QString &program, const QString &fieldCode) {
    QString line = escapeValue(execArgument(program, true));
    if (!fieldCode.isEmpty()) line += u' ' + fieldCode;
    return line;
}

QString runOnceCompanionPath() {
    return programDirectory() + QStringLiteral("/stikora-runonce");
}

void installDesktopIntegration(const QString &programPath) {
    const QString data = dataHome();
    if (data.isEmpty()) return;
    ensureFile(data + QStringLiteral("/icons/hicolor/scalable/apps/stikora.svg"), noteIcon());
    ensureFile(data + QStringLiteral("/mime/packages/stikora.xml"), mimePackage());
    ensureFile(data + QStringLiteral("/applications/stikora.desktop"), desktopEntry(programPath));
    runTool(QStringLiteral("update-mime-database"), {data + QStringLiteral("/mime")});
    runTool(QStringLiteral("update-desktop-database"), {data + QStringLiteral("/applications")});
}

void ensureRunOnceAutostart() {
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty()) return;
    const QByteArray entry =
        QStringLiteral("[Desktop Entry]\n"
                       "Type=Application\n"
                       "Name=Stikora Reopen Notes\n"
                       "Comment=Reopens the notes that were open when the last session ended\n"
                       "Exec=%1\n"
                       "Icon=stikora\n"
                       "Terminal=false\n"
                       "NoDisplay=true\n")
            .arg(desktopExecLine(runOnceCompanionPath(), QString()))
            .toUtf8();
    ensureFile(config + QStringLiteral("/autostart/stikora-runonce.desktop"), entry);
}
