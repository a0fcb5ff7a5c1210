// Note file fuzz target: the bytes of a .not file through LoadNote in one offscreen note.
// Every outcome is either a loaded note without a message, or exactly one "This is not a
// Stikora or is corrupted!" box followed by a blank note; nothing may crash or hang.
#include "files/NoteFile.h"
#include "note/NoteState.h"
#include "note/frmMain.h"
#include "platform/MsgBox.h"
#include "platform/ProcessServices.h"

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
struct Shown {
    QString text;
    int style;
    QString title;
};

QApplication *app = nullptr;
QTemporaryDir *temp = nullptr;
frmMain *form = nullptr;
std::vector<Shown> shown;

[[noreturn]] void fail(const char *what) {
    std::fprintf(stderr, "note file outcome broken: %s (caption '%s', %zu boxes)\n", what,
                 qPrintable(form->Caption()), shown.size());
    for (const Shown &s : shown)
        std::fprintf(stderr, "  box: '%s' style %d title '%s'\n", qPrintable(s.text), s.style,
                     qPrintable(s.title));
    std::abort();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app = new QApplication(*argc, *argv);
    temp = new QTemporaryDir();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, temp->path() + "/settings");
    setInstanceLockDirectory(temp->path() + "/locks");
    setMsgBoxHook([](const QString &text, int style, const QString &title) {
        shown.push_back({text, style, title});
        return int(vbOK);
    });
    form = new frmMain();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString path = temp->path() + QStringLiteral("/input.not");
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) fail("cannot write the input");
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    resetNoteState();
    form->setCaption(QStringLiteral("before"));
    form->rtbBody->setTextRTF(QByteArray());
    shown.clear();

    LoadNote(path);
    QCoreApplication::processEvents();

    if (form->CMD.FileName != path) fail("the current file is not the loaded path");
    if (shown.empty()) return 0; // loaded
    if (shown.size() != 1) fail("more than one message box");
    const Shown &box = shown.front();
    if (box.text != QStringLiteral("This is not a Stikora or is corrupted!") ||
        box.title != QStringLiteral("Load Error") || box.style != (vbOKOnly | vbCritical))
        fail("not the damaged-file message");
    if (form->Caption() != QStringLiteral("Stikora") || form->rtbBody->BackColor() != 0xFFFF ||
        NoteState.NoteSize != 2 || NoteState.OnTop || !form->rtbBody->Text().isEmpty())
        fail("the damaged file did not leave a blank note");
    return 0;
}
