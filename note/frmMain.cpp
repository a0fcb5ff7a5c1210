/*
 * Builds the note window, ties its editor, alarm timer and recovery together by signals, and runs
 * the start-up. The constructor creates the children before wireEvents connects them; Form_Load
 * then sets defaults, lets a file from the command line replace them, and last takes in copies
 * left by ended notes. Geometry passes through in twips, and the window state is mapped to and
 * from Qt's flags.
 */
#include "note/frmMain.h"

#include "note/NoteFileCommands.h"
#include "note/NoteOperations.h"
#include "note/NoteRecovery.h"
#include "note/NoteState.h"
#include "platform/AppInfo.h"
#include "platform/a11y/Accessibility.h"
#include "platform/dialogs/DialogOwner.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/io/ExistingFile.h"
#include "platform/system/InstanceLock.h"
#include "platform/system/Program.h"
#include "platform/window/Twips.h"
#include "shell/RegisterFileType.h"

#include <QTimer>

namespace {
frmMain *g_instance = nullptr;
// The design size of the client area, in twips.
constexpr float kDesignClientWidth = 3975;
constexpr float kDesignClientHeight = 2535;
} // namespace

frmMain::frmMain(QWidget *parent) : QWidget(parent) {
    g_instance = this;
    setDialogOwner(this); // message boxes and the common dialogs stand over the note
    setObjectName(QStringLiteral("frmMain"));
    setCaption(QStringLiteral("Stikora"));
    // At 96 dpi a pixel is 15 twips, so the client area starts at 265 by 169 pixels; the editor
    // gets the same size to fill it.
    resize(twipsToPixelsX(kDesignClientWidth), twipsToPixelsY(kDesignClientHeight));
    rtbBody = new RichTextBox(this);
    rtbBody->Move(0, 0, kDesignClientWidth, kDesignClientHeight);
    // A reader finds a frame, named by the caption like its editor.
    setAccessibleRole(this, QAccessible::Window);
    nameEditor();
    tmrAlarm = new QTimer(this);
    tmrAlarm->setObjectName(QStringLiteral("tmrAlarm"));
    tmrAlarm->setInterval(1000);
    CMD.DefaultExt = QStringLiteral("*.not");
    CMD.Filter =
        QStringLiteral("All Files (*.*)|*.*|Text Files (*.txt)|*.txt|Stikora (*.not)|*.not");
    setFocusProxy(nullptr);
    // Created before wireEvents, which connects to it, and after the first caption, which
    // therefore does not count as an unsaved change. The form is its parent and deletes it.
    recovery = new NoteRecovery(*this);
    wireEvents();
}

frmMain::~frmMain() {
    // A note constructed later has taken the pointer over, and the end of an earlier one must not
    // clear it.
    if (g_instance == this) g_instance = nullptr;
}

void frmMain::settingsChanged() {
    recovery->changed();
}

frmMain *frmMain::instance() {
    return g_instance;
}

void frmMain::wireEvents() {
    connect(rtbBody, &RichTextBox::KeyPress, this, &frmMain::rtbBody_KeyPress);
    connect(rtbBody, &RichTextBox::MouseUp, this, &frmMain::rtbBody_MouseUp);
    connect(rtbBody, &RichTextBox::MenuKey, this, &frmMain::rtbBody_MenuKey);
    connect(tmrAlarm, &QTimer::timeout, this, &frmMain::tmrAlarm_Timer);
    connect(rtbBody, &QTextEdit::textChanged, recovery, &NoteRecovery::changed);
    connect(this, &QWidget::windowTitleChanged, recovery, &NoteRecovery::changed);
}

// These four count the window frame, as Move does: a note file stores them and hands them back to
// Move, so mixing in client sizes would change the note's size with each save and load.
float frmMain::Left() const {
    return outerGeometryTwips(*this).left;
}
float frmMain::Top() const {
    return outerGeometryTwips(*this).top;
}
float frmMain::Width() const {
    return outerGeometryTwips(*this).width;
}
float frmMain::Height() const {
    return outerGeometryTwips(*this).height;
}

void frmMain::Move(float left, float top, float width, float height) {
    setOuterGeometryTwips(*this, {left, top, width, height});
}

void frmMain::setHeight(float height) {
    setOuterHeightTwips(*this, height);
}
void frmMain::setWidth(float width) {
    setOuterWidthTwips(*this, width);
}
float frmMain::ScaleWidth() const {
    return clientWidthTwips(*this);
}
float frmMain::ScaleHeight() const {
    return clientHeightTwips(*this);
}

int frmMain::WindowState() const {
    // Tested first, since Qt can hold both flags: a maximised window that was then minimised reads
    // as vbMinimized.
    if (windowState() & Qt::WindowMinimized) return vbMinimized;
    if (windowState() & Qt::WindowMaximized) return vbMaximized;
    return vbNormal;
}

void frmMain::setWindowStateValue(int state) {
    switch (state) {
    case vbMinimized:
        setWindowState((windowState() & ~Qt::WindowMaximized) | Qt::WindowMinimized);
        break;
    case vbMaximized:
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
        break;
    default:
        setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
        break;
    }
}

void frmMain::Form_Load() {
    if (previousInstanceRunning()) setCaption(QStringLiteral("Another Stikora"));
    NoteState.NoteSize = 2;
    PlaceRandomly(*this);
    const QString path = trimSpaces(commandLine);
    if (!commandLineIsText)
        // Opening the text would open another file or none, silently.
        MsgBox(QStringLiteral("Cannot open the note file: its name is not UTF-8 text."),
               vbOKOnly | vbCritical, QStringLiteral("Load Error"));
    else if (!path.isEmpty() && fileExists(path))
        LoadNote(*this, path);
    // The note as read is what its file holds: nothing of it is unsaved yet.
    recovery->discard();
    // Runs after the discard, because reading a file marks the note unsaved, and a note without a
    // file takes a left copy itself only while nothing is unsaved. A discard after this call would
    // drop the copy just adopted.
    const int recovered = recovery->reopenLeftCopies(reopenFile.isEmpty() ? QString() : path);
    // Deferred to the event loop so that the message box does not hold up the rest of the
    // start-up.
    if (recovered > 0)
        QTimer::singleShot(0, this, [recovered] {
            MsgBox(recoveredMessage(recovered), vbOKOnly | vbInformation,
                   QString::fromLatin1(kAppTitle));
        });
    RegisterFileType();
}
