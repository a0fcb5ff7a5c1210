/*
 * Starts other programs detached from the note, or hands the request to a hook when one is set.
 * Both start functions drop the note's accessibility switch from the child's environment; they
 * differ in that one reports failure, while the other stays silent and discards the child's
 * output.
 */
#include "platform/StartProgram.h"

#include "platform/Accessibility.h"

#include <QProcess>

namespace {
StartProgramHook &startProgramHook() {
    static StartProgramHook h;
    return h;
}

// A started program makes its own choice of the accessibility bridge, whatever the note's.
void ownEnvironment(QProcess &p) {
    const QString drop = QString::fromLatin1(bridgeSwitchToDropForChildren());
    // Nothing to drop: the child simply inherits the environment.
    if (drop.isEmpty()) return;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Only the copy for the child changes; the note's own environment stays.
    env.remove(drop);
    p.setProcessEnvironment(env);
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
    ownEnvironment(p);
    qint64 pid = 0;
    if (p.startDetached(&pid)) return true;
    if (error) *error = p.errorString();
    return false;
}

void startInBackground(const QString &program, const QStringList &arguments) {
    if (startProgramHook()) {
        // The hook gets null for the error text here, so it must check before writing.
        startProgramHook()(program, arguments, nullptr);
        return;
    }
    QProcess p;
    p.setProgram(program);
    p.setArguments(arguments);
    ownEnvironment(p);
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
