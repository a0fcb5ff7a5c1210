// The dialog's frame: showing, loading, tab switching, Apply, OK and Cancel.
#include "properties/frmProperties.h"

#include "note/NoteOperations.h"
#include "note/NoteState.h"
#include "note/frmMain.h"
#include "platform/dialogs/FormLayout.h"
#include "platform/system/Clock.h"
#include "platform/window/DesktopTheme.h"
#include "properties/PropertiesWindow.h"
#include "properties/SampleText.h"
#include "properties/TabStrip.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
// What a showing may change in the note besides its text and caption, which the note follows
// itself: the size preset and the wave file are written at once, also by a showing that ends
// with Cancel.
struct NoteSettings {
    uint32_t backColor;
    int noteSize, windowState;
    bool sizeMinimised, sizeMaximised, onTop, alarmOn;
    QString alarmTime, alarmWave;
    bool operator==(const NoteSettings &) const = default;
};

NoteSettings settingsOf(const frmMain &note) {
    return {note.rtbBody->BackColor(), NoteState.NoteSize,      note.WindowState(),
            NoteState.SizeMinimised,   NoteState.SizeMaximised, NoteState.OnTop,
            NoteState.AlarmOn,         NoteState.AlarmTime,     NoteState.AlarmWave};
}
} // namespace

void showPropertiesDialog(frmMain &note) {
    bringInDesktopTheme(); // the dialog in the desktop's palette
    frmProperties::instance().Show(note);
}

frmProperties &frmProperties::instance() {
    static frmProperties *dialog = new frmProperties; // lives to the end of the process
    return *dialog;
}

void setFieldText(QLineEdit &field, const QString &text) {
    if (field.text() == text)
        emit field.textChanged(text);
    else
        field.setText(text);
}

void frmProperties::Show(frmMain &note) {
    if (isShown()) return;
    note_ = &note;
    // The common dialog starts from its design values at each showing.
    CMD = std::make_unique<CommonDialog>();
    CMD->DefaultExt = QStringLiteral("*.wav");
    CMD->DialogTitle = QStringLiteral("Select Alarm Sound");
    CMD->Filter = QStringLiteral("All Files (*.*)|*.*|Wave Files (*.wav)|*.wav");
    createControls(note);
    wireEvents();
    describeControls();
    Form_Load();
    Tabs->setFocus(); // the first control of the keyboard order
    const NoteSettings before = settingsOf(note);
    window->exec();
    destroyControls();
    // A new colour, preset, always-on-top or alarm is a change the note's file does not hold
    // yet: the recovery copy keeps it too.
    if (!(settingsOf(note) == before)) note.settingsChanged();
}

void frmProperties::destroyControls() {
    delete window.data();
    window.clear();
    Tabs = nullptr;
    picPanels = {};
    txtSample = nullptr;
    cmdBackColour = cmdForeColour = nullptr;
    lblSize = lblTitle = lblColon = nullptr;
    optNoteSize = {};
    optNoteSizeGroup = nullptr;
    txtTitle = txtHour = txtMin = nullptr;
    chkOnTop = chkAlarm = chkWave = nullptr;
    cmdOK = cmdCancel = cmdApply = nullptr;
    CMD.reset();
    note_ = nullptr;
}

void frmProperties::wireEvents() {
    QObject::connect(Tabs, &TabStrip::Click, window, [this] { Tabs_Click(); });
    QObject::connect(cmdApply, &QPushButton::clicked, window, [this] { cmdApply_Click(); });
    QObject::connect(cmdOK, &QPushButton::clicked, window, [this] { cmdOk_Click(); });
    QObject::connect(cmdCancel, &QPushButton::clicked, window, [this] { cmdCancel_Click(); });
    QObject::connect(cmdBackColour, &QPushButton::clicked, window,
                     [this] { cmdBackColour_Click(); });
    QObject::connect(cmdForeColour, &QPushButton::clicked, window,
                     [this] { cmdForeColour_Click(); });
    // toggled, textChanged and idToggled are raised by setChecked and setText too, which is
    // what loading relies on; a box set to its current state raises nothing.
    QObject::connect(optNoteSizeGroup, &QButtonGroup::idToggled, window,
                     [this](int id, bool checked) {
                         if (checked) optNoteSize_Click(id);
                     });
    QObject::connect(txtTitle, &QLineEdit::textChanged, window, [this] { txtTitle_Change(); });
    QObject::connect(txtHour, &QLineEdit::textChanged, window, [this] { txtHour_Change(); });
    QObject::connect(txtMin, &QLineEdit::textChanged, window, [this] { txtMin_Change(); });
    QObject::connect(chkOnTop, &QCheckBox::toggled, window, [this] { chkOnTop_Click(); });
    QObject::connect(chkWave, &QCheckBox::toggled, window, [this] { chkWave_Click(); });
    QObject::connect(chkAlarm, &QCheckBox::toggled, window, [this] { chkAlarm_Click(); });
    window->watchFocus(txtSample, [this] { txtSample_GotFocus(); });
    window->watchFocus(txtTitle, [this] { txtTitle_GotFocus(); });
}

void frmProperties::Form_Load() {
    CentreForm(*window);
    bringPanelToFront(0);
    picPanels[1]->setEnabled(false);
    picPanels[2]->setEnabled(false);
    loadSample();
    // Selecting another preset than the one selected at design (Small) runs its handler.
    if (NoteState.NoteSize >= 0 && NoteState.NoteSize <= 5)
        optNoteSize[NoteState.NoteSize]->setChecked(true);
    setFieldText(*txtTitle, captionTitle(note_->Caption()));
    if (NoteState.OnTop) {
        chkOnTop->setChecked(true);
        // Out of the always-on-top band while the dialog is open; the note takes its state
        // back when it is activated after the dialog closed.
        SetOnTop(*note_, true);
    } else {
        chkOnTop->setChecked(false);
    }
    setFieldText(*txtHour, Clock::now().toString(QStringLiteral("hh")));
    setFieldText(*txtMin, Clock::now().toString(QStringLiteral("mm")));
    if (NoteState.AlarmOn) {
        setFieldText(*txtHour, NoteState.AlarmTime.left(2));
        setFieldText(*txtMin, NoteState.AlarmTime.right(2));
        chkAlarm->setChecked(true);
    }
    cmdApply->setEnabled(false);
}

void frmProperties::Tabs_Click() {
    const int selected = Tabs->SelectedIndex() - 1;
    if (selected < 0 || selected > 2) return;
    picPanels[selected]->setEnabled(true);
    bringPanelToFront(selected);
    for (int j = 0; j < 3; ++j)
        if (j != selected) picPanels[j]->setEnabled(false);
}

void frmProperties::bringPanelToFront(int index) {
    picPanels[index]->raise();
    // The panels are see-through: the ones behind the front one are hidden as well.
    for (int j = 0; j < 3; ++j)
        picPanels[j]->setVisible(j == index);
}

void frmProperties::cmdApply_Click() {
    applyGroups();
}

bool frmProperties::applyGroups() {
    // An alarm time that is no time of day would be armed and never ring: refused first.
    if (OthersChanged && !alarmTimeAccepted()) return false;
    if (AppearanceChanged) {
        applyAppearance();
        AppearanceChanged = false;
    }
    if (SizeChanged) {
        applySize();
        SizeChanged = false;
    }
    if (OthersChanged) {
        applyOthers();
        OthersChanged = false;
    }
    cmdApply->setEnabled(false);
    return true;
}

void frmProperties::cmdOk_Click() {
    if (cmdApply->isEnabled() && !applyGroups()) return; // the dialog stays open
    window->accept();
}

void frmProperties::cmdCancel_Click() {
    window->reject();
}

void frmProperties::txtSample_GotFocus() {
    txtSample->selectAll();
}
void frmProperties::txtTitle_GotFocus() {
    txtTitle->selectAll();
}

void frmProperties::markOthers() {
    OthersChanged = true;
    cmdApply->setEnabled(true);
}

void frmProperties::txtTitle_Change() {
    markOthers();
}
void frmProperties::txtHour_Change() {
    markOthers();
}
void frmProperties::txtMin_Change() {
    markOthers();
}
