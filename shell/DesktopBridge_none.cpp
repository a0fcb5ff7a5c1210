// Windows' shell reads the association and the run-once key from the registry itself.
#include "shell/DesktopBridge.h"

#include "platform/system/Program.h"

void installDesktopIntegration(const QString &) {}
bool systemDesktopIntegrationFor(const QString &) {
    return false;
}
void ensureRunOnceAutostart() {}
QString runOnceCompanionPath() {
    return programDirectory() + QStringLiteral("\\stikora-runonce.exe");
}
QString desktopExecLine(const QString &program, const QString &) {
    return program;
}
QString desktopExecProgram(const QString &execValue) {
    return execValue;
}
