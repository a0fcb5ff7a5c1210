#include "platform/OpenDocument.h"

#include "platform/Accessibility.h"

#include <QDesktopServices>
#include <QUrl>

namespace {
OpenDocumentHook &openDocumentHook() {
    static OpenDocumentHook h;
    return h;
}
} // namespace

void setOpenDocumentHook(OpenDocumentHook hook) {
    openDocumentHook() = std::move(hook);
}

bool openDocument(const QString &target) {
    if (openDocumentHook()) return openDocumentHook()(target);
    // The browser or mail program makes its own choice of the accessibility bridge. The note's
    // bridge cannot look at the switch meanwhile: no event is handled while the link opens.
    const char *drop = bridgeSwitchToDropForChildren();
    if (*drop) qunsetenv(drop);
    const bool opened = QDesktopServices::openUrl(QUrl(target));
    if (*drop) qputenv(drop, "1");
    return opened;
}
