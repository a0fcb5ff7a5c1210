#include "platform/TopMost.h"

#include <QWidget>
#include <QWindow>

void placeInTopmostBand(QWidget &window, bool topmost) {
    // On a visible window the QWindow route keeps the native window (no flicker, no geometry
    // shift by the frame); before the first show the widget flag is the one that counts.
    if (QWindow *handle = window.windowHandle(); handle && window.isVisible()) {
        if (handle->flags().testFlag(Qt::WindowStaysOnTopHint) != topmost)
            handle->setFlag(Qt::WindowStaysOnTopHint, topmost);
        return;
    }
    if (window.windowFlags().testFlag(Qt::WindowStaysOnTopHint) != topmost)
        window.setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    // A window not shown yet is left to its first show, which shows and activates it as any
    // start does: shown here without activation, a note opened with a file would get neither
    // the focus nor, through its activation, its place in the band.
}

bool isInTopmostBand(const QWidget &window) {
    if (QWindow *handle = window.windowHandle())
        return handle->flags().testFlag(Qt::WindowStaysOnTopHint);
    return window.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}
