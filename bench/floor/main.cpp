// The floor for a Qt note: the least a Qt 6 Widgets program does to show one QTextEdit of
// the note's client size (3975 x 2535 twips, 265 x 169 px at 96 dpi), optionally with an
// HTML file's content set through QTextEdit::setHtml.
#include <QApplication>
#include <QFile>
#include <QTextEdit>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QTextEdit edit;
    edit.resize(265, 169);
    if (argc > 1) {
        QFile f(QString::fromLocal8Bit(argv[1]));
        if (f.open(QIODevice::ReadOnly)) edit.setHtml(QString::fromUtf8(f.readAll()));
    }
    edit.show();
    return app.exec();
}
