/*
 * Answers the window manager calls without X11: no frame extents, no effect, and an absent
 * display.
 */
#include "platform/window/WindowManager.h"

std::optional<QMargins> requestFrameExtents(QWidget &) {
    return std::nullopt;
}

void setStartupId(QWidget &, const QByteArray &) {}

void keepMappedWhileManagerStarts(QWidget &) {}

XDisplay probeXDisplay(QByteArray *) {
    return XDisplay::Absent;
}

void closeDisplayProbe() {}
