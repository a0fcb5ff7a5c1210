#include "platform/window/ProgramIcon.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

namespace {
void setProgramIcon() {
    // PNG sizes, read as PNG only: probing a file's format loads every image format plugin,
    // the SVG renderer among them.
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128}) {
        QImageReader png(QStringLiteral(":/icons/stikora-%1.png").arg(size), "png");
        png.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(png.read()));
    }
    QApplication::setWindowIcon(icon);
}

// The latest the icon comes after the note is shown.
constexpr int kLatestMs = 200;

class IconWhenShown : public QObject {
  public:
    explicit IconWhenShown(QWidget &note) : QObject(&note), note_(&note) {
        qApp->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (done_ || !watched->isWidgetType()) return false;
        const QWidget *widget = static_cast<QWidget *>(watched);
        // The note's frame is painted by its editor, which covers it.
        if (event->type() == QEvent::Paint && widget->window() == note_) {
            // Set once the frame being painted has gone to the display.
            done_ = true;
            QTimer::singleShot(0, this, [this] { apply(); });
        } else if (event->type() == QEvent::Show && widget == note_) {
            // A note shown minimised, or mapped where nothing of it is exposed, paints late.
            if (note_->isMinimized()) {
                done_ = true;
                apply();
            } else {
                QTimer::singleShot(kLatestMs, this, [this] {
                    if (done_) return;
                    done_ = true;
                    apply();
                });
            }
        } else if (event->type() == QEvent::Show && widget->isWindow()) {
            // Shown before it is mapped, so the window has the icon from its start.
            done_ = true;
            apply();
        }
        return false;
    }

  private:
    void apply() {
        qApp->removeEventFilter(this);
        setProgramIcon();
        deleteLater();
    }
    QWidget *note_;
    bool done_ = false;
};
} // namespace

void setProgramIconAfterFirstPaint(QWidget &note) {
    new IconWhenShown(note);
}
