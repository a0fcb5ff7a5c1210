#pragma once
// The note window: one per process, its whole client area the editor rtbBody.
//
// Handlers carry the names of the events they answer and are called from the matching Qt
// event: resizeEvent → Form_Resize, activation → Form_Activate, closeEvent →
// Form_QueryUnload, the editor's KeyPress/MouseUp signals, the alarm timer's timeout.
#include "platform/dialogs/CommonDialog.h"
#include "platform/editor/RichTextBox.h"

#include <QString>
#include <QWidget>

class QLabel;
class QTimer;
class NoteRecovery;

// Why a note closes: the window's close box, the program's own close, the end of the desktop
// session, or a request to end from outside (SIGTERM, a task manager).
enum class CloseReason { CloseBox, ProgramClose, SessionEnd, EndRequest };

class frmMain : public QWidget {
  public:
    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;

    // The process's note window (the one constructed last).
    static frmMain *instance();

    RichTextBox *rtbBody = nullptr;
    CommonDialog CMD; // its FileName is the note's current file
    // The absolute path of the note file last read or saved whole, which the reopen entry
    // names: the current file may be relative as typed, or the text file of a Save Text.
    QString reopenFile;
    // The note file being read (by its absolute path) while a long one is read on a worker:
    // a session's end or a request to end meanwhile leaves the reopen entry for it.
    QString fileBeingRead;
    QTimer *tmrAlarm = nullptr;    // disabled, 1000 ms at design
    QString commandLine;           // what followed the program's name, set before Form_Load
    bool commandLineIsText = true; // false: its bytes name a file no text can (not UTF-8)
    // The recovery copy of what the user has not saved.
    NoteRecovery *recovery = nullptr;
    // A line along the bottom of the note, under the editor, that tells of a problem the
    // user should know while going on (unsaved text that no copy protects); an empty text
    // takes it away and gives the editor the whole client area again.
    void setNotice(const QString &text);
    QString notice() const;
    // A setting the note file keeps changed (colour, preset, always on top, alarm); the text
    // and the caption are followed by the note itself.
    void settingsChanged();

    QString Caption() const { return windowTitle(); }
    void setCaption(const QString &caption) { setWindowTitle(caption); }

    // Outer window geometry in twips.
    float Left() const;
    float Top() const;
    float Width() const;
    float Height() const;
    void Move(float left, float top, float width, float height);
    void setHeight(float height);
    void setWidth(float width);
    // The client area in twips.
    float ScaleWidth() const;
    float ScaleHeight() const;

    enum FormWindowState { vbNormal = 0, vbMinimized = 1, vbMaximized = 2 };
    int WindowState() const;
    void setWindowStateValue(int state);

    // Start-up sequence.
    void Form_Load();
    // Window behaviour.
    void Form_Resize();
    void Form_Activate();
    void Form_GotFocus();
    void Form_LostFocus();
    // Close handling: the menu form goes, and the recovery copy and the reopen entry stay
    // only when the note ends without the user's choice.
    void Form_QueryUnload(CloseReason reason);
    // Closes the window with the given close reason (closeEvent alone is the close box).
    void closeForReason(CloseReason reason);
    // The session manager asks to save: the reopen entry and the recovery copy are written,
    // and the note stays open (the logout may be cancelled). A close that the toolkit then
    // makes on its own, not the window system's close box, is the session's end
    // (CloseReason::SessionEnd).
    void commitSessionData();
    // A request to end that this thread has not taken up, held in a long layout: run on the
    // watcher thread just before the process ends (SessionEvents.h). The recovery copy is the
    // one written last, at most NoteRecovery::kDelayMs behind the text, which the next start
    // finds since this process no longer holds its lock; the reopen entry is written here.
    void endWhileBusy();
    // Editor events.
    void rtbBody_KeyPress(int keyAscii);
    void rtbBody_MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y);
    // The Menu key or Shift+F10 opens the popup menu at the caret, as a right click does at
    // the mouse.
    void rtbBody_MenuKey();
    // Alarm.
    void tmrAlarm_Timer();

    // The first show puts a note whose OnTop is set into the band before it is mapped.
    void setVisible(bool visible) override;

  protected:
    bool event(QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void changeEvent(QEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

  private:
    void wireEvents();
    // The editor is named after the note for a reader: its caption, or "Note text" without one.
    void nameEditor();
    bool writeReopenEntryOnce(); // false: the note has no note file to reopen
    CloseReason closeReason_ = CloseReason::CloseBox;
    bool sessionCommitted_ = false;
    QString reopenEntryFile_; // the file the request to save wrote a reopen entry for
    QString reopenEntryName_; // and the name of that entry
    bool shownBefore_ = false;
    QLabel *notice_ = nullptr;
};
