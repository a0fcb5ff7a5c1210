#pragma once
// Test seams: every process-wide seam reset in one place, scripted common dialogs, recorded
// message boxes, a fresh note process, and a script run inside a modal window's loop.
#include "platform/dialogs/CommonDialog.h"

#include <QString>
#include <QTemporaryDir>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QWidget;
class frmMain;

// Every seam of the program as a test finds it: no dialog driver, message-box, sound,
// program-start or open-document hook; the note's hooks joined as the program joins them
// (connectSubsystems); the real program file and the system clock; settings, instance
// locks, the registry store and the copies kept while a file is rewritten in place, in a
// temporary folder of its own. Construction and destruction both reset them, so a test sets
// only the seams it scripts and restores none.
class TestSeams {
  public:
    TestSeams();
    ~TestSeams();
    TestSeams(const TestSeams &) = delete;
    TestSeams &operator=(const TestSeams &) = delete;
    QString tempPath(const QString &name) const;
    QTemporaryDir temp;

  private:
    static void reset();
};

// Calls `open`, which shows a modal window and returns once it has closed, and runs `script`
// on that window as soon as it is the active modal window. Whatever the script does, the
// window is closed afterwards (a window left open would never let `open` return). A window
// that is not up within `timeout` fails the test, and one that comes up later still is closed
// at once, so a late window never hangs the test. Returns whether the script ran.
bool runWhileModal(const std::function<void()> &open, const std::function<void(QWidget &)> &script,
                   std::chrono::milliseconds timeout = std::chrono::seconds(5));

struct MsgBoxCall {
    QString text;
    int style = 0;
    QString title;
};

// What a dialog saw when it was shown: the properties at the moment of the call.
struct DialogCall {
    CommonDialogDriver::Kind kind;
    QString dialogTitle;
    int filterIndex = 0;
    QString defaultExt;
    QString fileName;
    int32_t flags = 0;
};

// Answers each Show* call with the next scripted answer; with no answer left it cancels.
class ScriptedDialogs : public CommonDialogDriver {
  public:
    using Answer = std::function<bool(CommonDialog &)>;
    ScriptedDialogs();
    ~ScriptedDialogs() override;
    void push(Answer answer) { answers.push_back(std::move(answer)); }
    // Confirms a file dialog with `path`.
    void confirmFile(const QString &path);
    void cancel();
    bool show(Kind kind, CommonDialog &dialog) override;

    std::deque<Answer> answers;
    std::vector<DialogCall> calls;
};

// Installs the message-box recorder; every box is answered with OK.
class RecordedMessages {
  public:
    RecordedMessages();
    ~RecordedMessages();
    std::vector<MsgBoxCall> calls;
};

// A fresh note process: every seam reset (TestSeams), NoteState reset and the menu unloaded;
// the registry store with the association in place; a new frmMain (not shown). Use as a gtest
// fixture member.
class NoteFixture : public TestSeams {
  public:
    NoteFixture();
    ~NoteFixture();
    frmMain &form() { return *form_; }
    QString dataPath(const QString &name) const; // under tests/data
    ScriptedDialogs dialogs;
    RecordedMessages messages;

  private:
    std::unique_ptr<frmMain> form_;
};

QByteArray readFileBytes(const QString &path);
void writeFileBytes(const QString &path, const QByteArray &bytes);
