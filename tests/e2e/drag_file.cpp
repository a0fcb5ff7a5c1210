// A small window that, pressed with the mouse, drags one file as a file manager does (a
// text/uri-list of its local URL), for the end-to-end test of a picture dropped on a note
// (tests/e2e/rich_content.sh). Prints "ready" once shown and the drag's outcome when done.
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>
#include <cstdio>

namespace {
class DragSource : public QWidget {
  public:
    explicit DragSource(QString path) : path_(std::move(path)) {
        setWindowTitle(QStringLiteral("Drag source"));
        resize(100, 80);
    }

  protected:
    void mousePressEvent(QMouseEvent *) override {
        auto *data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(path_)});
        auto *drag = new QDrag(this);
        drag->setMimeData(data);
        const Qt::DropAction done = drag->exec(Qt::CopyAction);
        std::printf("%s\n", done == Qt::CopyAction ? "dropped" : "not dropped");
        std::fflush(stdout);
    }

  private:
    QString path_;
};
} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fputs("usage: drag_file FILE\n", stderr);
        return 2;
    }
    QApplication app(argc, argv);
    DragSource source(QString::fromLocal8Bit(argv[1]));
    source.show();
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
