/*
 * Hands a target to the hook when one is set, whose answer is then the result, and otherwise to
 * the desktop through QDesktopServices.
 */
#include "platform/system/OpenDocument.h"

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
    return QDesktopServices::openUrl(QUrl(target));
}
