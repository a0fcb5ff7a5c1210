#pragma once
// Test seams: scripted common dialogs, recorded message boxes, an isolated settings store
// and instance-lock folder, and the reset of the process-wide note state.
#include "platform/CommonDialog.h"

#include <QString>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class frmMain;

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

// A fresh note process: NoteState reset; settings, instance locks and the registry store (with
// the association in place) in a temporary folder; a new frmMain (not shown). Use as a gtest
// fixture member.
class NoteFixture {
  public:
    NoteFixture();
    ~NoteFixture();
    frmMain &form() { return *form_; }
    QString tempPath(const QString &name) const;
    QString dataPath(const QString &name) const; // under tests/data
    QTemporaryDir temp;
    ScriptedDialogs dialogs;
    RecordedMessages messages;

  private:
    std::unique_ptr<frmMain> form_;
};

QByteArray readFileBytes(const QString &path);
void writeFileBytes(const QString &path, const QByteArray &bytes);
