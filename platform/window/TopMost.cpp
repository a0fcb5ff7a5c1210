#include "platform/window/TopMost.h"

#include <QWidget>
#include <QWindow>

void placeInTopmostBand(QWidget &window, bool topmost) {
    // Once the native window exists (being shown, or visible) the QWindow route keeps it (no
    // flicker, no geometry shift by the frame, nothing set on it lost), and the widget's own
    // flags follow without remaking it; before that the widget flag is the one that counts.
    if (QWindow *handle = window.windowHandle()) {
        if (handle->flags().testFlag(Qt::WindowStaysOnTopHint) != topmost)
            handle->setFlag(Qt::WindowStaysOnTopHint, topmost);
        window.overrideWindowFlags(topmost ? window.windowFlags() | Qt::WindowStaysOnTopHint
                                           : window.windowFlags() & ~Qt::WindowStaysOnTopHint);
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
