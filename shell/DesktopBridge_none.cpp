// Windows' shell reads the association and the run-once key from the registry itself.
#include "shell/DesktopBridge.h"

#include "platform/system/Program.h"

void installDesktopIntegration(const QString &) {}
void ensureRunOnceAutostart() {}
QString runOnceCompanionPath() {
    return programDirectory() + QStringLiteral("\\stikora-runonce.exe");
}
QString desktopExecLine(const QString &program, const QString &) {
    return program;
}
