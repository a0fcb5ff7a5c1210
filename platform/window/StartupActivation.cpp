/*
 * Reads the launch's startup id from the environment and hands it to a window as that window is
 * shown. takeStartupActivation has to run before dropStartupActivation, which removes the
 * variables so that programs started later do not inherit them; the static copy lives on for
 * carryStartupActivation.
 */
#include "platform/window/StartupActivation.h"

#include "platform/window/WindowManager.h"

#include <QByteArray>
#include <QEvent>
#include <QWidget>

namespace {
QByteArray &startupId() {
    static QByteArray id;
    return id;
}

// Names the launch once, as the window is shown: its native window exists then and is not
// mapped yet.
class FirstShow : public QObject {
  public:
    explicit FirstShow(QWidget &window) : QObject(&window) { window.installEventFilter(this); }

  protected:
    bool eventFilter(QObject *watched, QEvent *e) override {
        if (e->type() == QEvent::Show) {
            setStartupId(*static_cast<QWidget *>(watched), startupId());
            // Deferred, because the filter is still running on this object.
            deleteLater();
        }
        return false;
    }
};
} // namespace

void takeStartupActivation() {
    startupId() = qgetenv("DESKTOP_STARTUP_ID");
    if (startupId().isEmpty()) {
        startupId() = qgetenv("XDG_ACTIVATION_TOKEN");
        if (!startupId().isEmpty()) qputenv("DESKTOP_STARTUP_ID", startupId());
    }
}

void dropStartupActivation() {
    qunsetenv("DESKTOP_STARTUP_ID");
    qunsetenv("XDG_ACTIVATION_TOKEN");
}

void carryStartupActivation(QWidget &window) {
    if (!startupId().isEmpty()) new FirstShow(window);
}
