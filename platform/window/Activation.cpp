/*
 * Runs queued events and raises one of the process's visible windows by its title.
 */
#include "platform/window/Activation.h"

#include <QApplication>
#include <QCoreApplication>
#include <QWidget>

void runPendingEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool activateWindowByTitle(const QString &title) {
    QWidget *found = nullptr;
    const QWidgetList tops = QApplication::topLevelWidgets();
    for (QWidget *w : tops)
        if (w->isVisible() && w->windowTitle() == title) {
            found = w;
            break;
        }
    // The prefix pass starts only after no title matched exactly, so asking for "Note" finds
    // "Note" even when "Note 2" is listed first.
    if (!found)
        for (QWidget *w : tops)
            if (w->isVisible() && w->windowTitle().startsWith(title)) {
                found = w;
                break;
            }
    if (!found) return false;
    found->raise();
    found->activateWindow();
    return true;
}
