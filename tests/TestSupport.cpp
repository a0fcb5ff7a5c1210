/*
 * Gives each test a private copy of the program's process-wide state and stands in for the user.
 * TestSeams points stores and folders into a temporary folder and clears the hooks.
 * ScriptedDialogs and RecordedMessages then hook themselves in, and NoteFixture builds the note on
 * top of all that. The order matters: the store path must be set before the fixture writes its
 * association, and teardown runs in reverse. runWhileModal is separate and works a modal window
 * from a timer while the call that opened it blocks.
 */
#include "TestSupport.h"

#include "app/Subsystems.h"
#include "menu/frmMenu.h"
#include "note/NoteState.h"
#include "note/frmMain.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/io/SafeFile.h"
#include "platform/registry/Registry.h"
#include "platform/sound/Sound.h"
#include "platform/system/Clock.h"
#include "platform/system/InstanceLock.h"
#include "platform/system/OpenDocument.h"
#include "platform/system/Program.h"
#include "platform/system/StartProgram.h"
#include "recovery/RecoveryStore.h"
#include "shell/RegisterFileType.h"
#include "shell/RegistryAccess.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QSettings>
#include <QTimer>
#include <gtest/gtest.h>

TestSeams::TestSeams() {
    reset();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, temp.path() + "/settings");
    setInstanceLockDirectory(temp.path() + "/locks");
    setRegistryStorePath(temp.path() + "/registry.txt");
    setKeptCopyFolder(temp.path() + "/kept");
    setRecoveryFolder(temp.path() + "/recovery");
}

TestSeams::~TestSeams() {
    // The body runs before `temp` is destroyed, so these paths are given up while their folder
    // still exists.
    reset();
    setInstanceLockDirectory(QString());
    setRegistryStorePath(QString());
    setKeptCopyFolder(QString());
    setRecoveryFolder(QString());
}

void TestSeams::reset() {
    CommonDialog::setDriver(nullptr);
    setMsgBoxHook({});
    setSoundHook({});
    setStartProgramHook({});
    setOpenDocumentHook({});
    setProgramExecutablePath(QString());
    Clock::setSource({});
    connectSubsystems(); // the note's hooks as the program sets them
}

QString TestSeams::tempPath(const QString &name) const {
    return temp.path() + u'/' + name;
}

bool runWhileModal(const std::function<void()> &open, const std::function<void(QWidget &)> &script,
                   std::chrono::milliseconds timeout) {
    // `ran` is set once the script has returned, `late` once the timeout has been reported; `busy`
    // is true only while the script runs.
    bool ran = false, late = false, busy = false;
    QElapsedTimer waited;
    QTimer poll;
    poll.setInterval(0); // the first look as soon as the modal loop runs, then every 5 ms
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (busy) return; // the script spins an event loop of its own
        poll.setInterval(5);
        // A QPointer, because the script may close and delete the window; the check after the
        // script then finds null.
        const QPointer<QWidget> modal = QApplication::activeModalWidget();
        if (!modal) {
            // Polling goes on after the failure, as `open` may still be blocking. With the default
            // 5000 ms, a window that appears after 6 s is closed without running the script, and
            // the result is false.
            if (!late && waited.elapsed() >= timeout.count()) {
                late = true;
                ADD_FAILURE() << "no modal window came up within " << timeout.count() << " ms";
            }
            return;
        }
        // One window is handled per call: after this nothing looks for a further one.
        poll.stop();
        if (!late) {
            busy = true;
            script(*modal);
            busy = false;
            ran = true;
        }
        if (modal && modal->isVisible()) {
            if (auto *dialog = qobject_cast<QDialog *>(modal.data()))
                dialog->reject();
            else
                modal->close();
        }
    });
    waited.start();
    // Started before `open`, which does not return until the window has closed; the ticks come
    // from the event loop that runs inside it.
    poll.start();
    open();
    // Reached without either flag when `open` returned before a tick saw a modal window, for
    // instance because it never ran an event loop.
    if (!ran && !late) ADD_FAILURE() << "the modal window closed before it came up";
    return ran;
}

ScriptedDialogs::ScriptedDialogs() {
    CommonDialog::setDriver(this);
}
ScriptedDialogs::~ScriptedDialogs() {
    CommonDialog::setDriver(nullptr);
}

void ScriptedDialogs::confirmFile(const QString &path) {
    // The path is captured by value, since the answer runs later, when the dialog is shown.
    push([path](CommonDialog &d) {
        d.FileName = path;
        return true;
    });
}

// Keeps its place in the queue, unlike running out of answers: cancel() and then confirmFile()
// cancels the first dialog and confirms the second.
void ScriptedDialogs::cancel() {
    push([](CommonDialog &) { return false; });
}

bool ScriptedDialogs::show(Kind kind, CommonDialog &dialog) {
    // Recorded before the answer runs, because an answer may change the dialog, as confirmFile
    // does with FileName.
    calls.push_back({kind, dialog.DialogTitle, dialog.FilterIndex, dialog.DefaultExt,
                     dialog.FileName, dialog.Flags});
    if (answers.empty()) return false;
    // Taken off the queue before it is called, so an answer that shows another dialog gets the
    // next one.
    Answer a = std::move(answers.front());
    answers.pop_front();
    return a(dialog);
}

RecordedMessages::RecordedMessages() {
    setMsgBoxHook([this](const QString &text, int style, const QString &title) {
        calls.push_back({text, style, title});
        return int(vbOK);
    });
}
RecordedMessages::~RecordedMessages() {
    // The hook holds `this`, so it must go before the recorder does.
    setMsgBoxHook({});
}

NoteFixture::NoteFixture() {
    UnloadMenu();
    resetNoteState();
    // The private registry names this program in the association already, so that a
    // start-up writes and shows nothing.
    const QString command = QStringLiteral("Stikora.Note\\Shell\\Open\\Command");
    // SetRegValue only opens a key, so the key has to exist first.
    CreateRegKey(HKEY_CLASSES_ROOT, command);
    SetRegValue(HKEY_CLASSES_ROOT, command, QString(), openCommandForProgram(), REG_SZ);
    form_ = std::make_unique<frmMain>();
}

// The form goes while the dialog driver, the message recorder and the temporary folder are still
// in place, since members and base are destroyed after this body.
NoteFixture::~NoteFixture() {
    UnloadMenu();
    form_.reset();
}

QString NoteFixture::dataPath(const QString &name) const {
    return QStringLiteral(STIKORA_TEST_DATA) + u'/' + name;
}

// A file that cannot be opened gives the same empty result as an empty file.
QByteArray readFileBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the whole content. A file that cannot be opened is left as it is, without a failure
// being reported.
void writeFileBytes(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}
