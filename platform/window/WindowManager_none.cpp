#include "platform/window/WindowManager.h"

std::optional<QMargins> requestFrameExtents(QWidget &) {
    return std::nullopt;
}

void setStartupId(QWidget &, const QByteArray &) {}

bool xDisplayReachable() {
    return false;
}

void closeDisplayProbe() {}
