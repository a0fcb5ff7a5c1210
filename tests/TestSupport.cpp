#include "TestSupport.h"

#include "menu/frmMenu.h"
#include "note/NoteState.h"
#include "note/frmMain.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "platform/ProcessServices.h"
#include "platform/registry/Registry.h"
#include "shell/RegisterFileType.h"
#include "shell/RegistryAccess.h"

#include <QFile>
#include <QSettings>

ScriptedDialogs::ScriptedDialogs() {
    CommonDialog::setDriver(this);
}
ScriptedDialogs::~ScriptedDialogs() {
    CommonDialog::setDriver(nullptr);
}

void ScriptedDialogs::confirmFile(const QString &path) {
    push([path](CommonDialog &d) {
        d.FileName = path;
        return true;
    });
}

void ScriptedDialogs::cancel() {
    push([](CommonDialog &) { return false; });
}

bool ScriptedDialogs::show(Kind kind, CommonDialog &dialog) {
    calls.push_back({kind, dialog.DialogTitle, dialog.FilterIndex, dialog.DefaultExt,
                     dialog.FileName, dialog.Flags});
    if (answers.empty()) return false;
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
    setMsgBoxHook({});
}

NoteFixture::NoteFixture() {
    UnloadMenu();
    resetNoteState();
    Clock::setSource({});
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, temp.path() + "/settings");
    setInstanceLockDirectory(temp.path() + "/locks");
    // A private registry in which the association already names this program, so that a
    // start-up writes and shows nothing.
    setRegistryStorePath(temp.path() + "/registry.txt");
    const QString command = QStringLiteral("Stikora.Note\\Shell\\Open\\Command");
    CreateRegKey(HKEY_CLASSES_ROOT, command);
    SetRegValue(HKEY_CLASSES_ROOT, command, QString(), openCommandForProgram(), REG_SZ);
    form_ = std::make_unique<frmMain>();
}

NoteFixture::~NoteFixture() {
    UnloadMenu();
    form_.reset();
    Clock::setSource({});
    setInstanceLockDirectory(QString());
    setRegistryStorePath(QString());
}

QString NoteFixture::tempPath(const QString &name) const {
    return temp.path() + u'/' + name;
}
QString NoteFixture::dataPath(const QString &name) const {
    return QStringLiteral(STIKORA_TEST_DATA) + u'/' + name;
}

QByteArray readFileBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFileBytes(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}
