/*
 * Both ways of starting a program ask the same hook first and otherwise start a detached QProcess,
 * which goes on running after the local QProcess object is destroyed.
 */
#include "platform/system/StartProgram.h"

#include <QProcess>

namespace {
StartProgramHook &startProgramHook() {
    static StartProgramHook h;
    return h;
}
} // namespace

void setStartProgramHook(StartProgramHook hook) {
    startProgramHook() = std::move(hook);
}

bool startProgram(const QString &program, const QStringList &arguments, QString *error) {
    if (startProgramHook()) return startProgramHook()(program, arguments, error);
    QProcess p;
    p.setProgram(program);
    p.setArguments(arguments);
    qint64 pid = 0;
    // True means only that the program was started; its exit code is not seen here.
    if (p.startDetached(&pid)) return true;
    // Callers that need no reason may pass null.
    if (error) *error = p.errorString();
    return false;
}

void startInBackground(const QString &program, const QStringList &arguments) {
    if (startProgramHook()) {
        startProgramHook()(program, arguments, nullptr);
        return;
    }
    QProcess p;
    p.setProgram(program);
    p.setArguments(arguments);
    // Without these two redirections the program would inherit this process's output and error
    // streams and could write into the user's terminal.
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.startDetached();
}

QString helpViewerProgram() {
#ifdef Q_OS_WIN
    return QStringLiteral("winhelp");
#else
    // No help viewer of its own here: the desktop's handler for the file's type.
    return QStringLiteral("xdg-open");
#endif
}
