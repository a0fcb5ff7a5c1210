// Loads a note file into a note window, shows it on whatever platform Qt is given, and once
// the compositor has mapped it writes what Save As would write: the end-to-end Wayland test
// (tests/e2e/wayland_mutter.sh) compares that with the loaded file, since a native Wayland
// window cannot be driven from outside. Prints the platform's name.
#include "app/Subsystems.h"
#include "note/NoteFileCommands.h"
#include "note/frmMain.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <cstdio>

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fputs("usage: save_after_show IN.not OUT.not\n", stderr);
        return 2;
    }
    QApplication app(argc, argv);
    connectSubsystems();
    frmMain form;
    LoadNote(form, QString::fromLocal8Bit(argv[1]));
    form.show();
    if (!QTest::qWaitForWindowExposed(&form, 15000)) return 3;
    QTest::qWait(500);
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly) || out.write(noteFileBytes(form)) < 0) return 4;
    std::printf("%s\n", qPrintable(QGuiApplication::platformName()));
    return 0;
}
