#pragma once
// The "Note Properties" dialog: the note's colour and text format, its size preset, title,
// always-on-top flag and alarm, in three panels under a tab strip.
//
// One object per process, made on the first showing, keeps the three change flags from one
// showing to the next; the window, its controls and the common dialog CMD are made afresh
// from the layout table at each showing and destroyed when it closes. Loading fills the
// controls from the note; the controls' change notifications, which the program's own
// writes raise as well, mark the flags and enable Apply; Apply carries each marked group
// over to the note window, its editor and NoteState.
#include "platform/dialogs/CommonDialog.h"

#include <QPointer>
#include <array>
#include <memory>

class PropertiesWindow;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;
class SampleText;
class TabStrip;
class frmMain;

// Shows the Properties dialog of the note modally; returns when it has closed.
void showPropertiesDialog(frmMain &note);

class frmProperties {
  public:
    // The process's dialog object, made on first use.
    static frmProperties &instance();

    // Shows the dialog modally over the note window: makes the window and its controls,
    // loads them from the note, and destroys them when the dialog closes.
    void Show(frmMain &note);
    bool isShown() const { return !window.isNull(); }

    // Groups waiting for Apply; kept from one showing to the next.
    bool AppearanceChanged = false;
    bool SizeChanged = false;
    bool OthersChanged = false;

    // The window and its controls, while the dialog is shown.
    QPointer<PropertiesWindow> window;
    TabStrip *Tabs = nullptr;
    std::array<QWidget *, 3> picPanels{};
    SampleText *txtSample = nullptr;
    QPushButton *cmdBackColour = nullptr;
    QPushButton *cmdForeColour = nullptr;
    QLabel *lblSize = nullptr;
    std::array<QRadioButton *, 6> optNoteSize{};
    QButtonGroup *optNoteSizeGroup = nullptr;
    QLabel *lblTitle = nullptr;
    QLineEdit *txtTitle = nullptr;
    QCheckBox *chkOnTop = nullptr;
    QCheckBox *chkAlarm = nullptr;
    QLineEdit *txtHour = nullptr;
    QLabel *lblColon = nullptr;
    QLineEdit *txtMin = nullptr;
    QCheckBox *chkWave = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdApply = nullptr;
    std::unique_ptr<CommonDialog> CMD;

    // Frame.
    void Form_Load();
    void Tabs_Click();
    void cmdApply_Click();
    void cmdOk_Click();
    void cmdCancel_Click();
    void txtSample_GotFocus();
    void txtTitle_GotFocus();
    void txtTitle_Change();
    void txtHour_Change();
    void txtMin_Change();
    // Appearance.
    void cmdBackColour_Click();
    void cmdForeColour_Click();
    // Size presets.
    void optNoteSize_Click(int index);
    // Title, always-on-top and alarm.
    void chkOnTop_Click();
    void chkWave_Click();
    void chkAlarm_Click();
    void ChooseWave();

  private:
    frmProperties() = default;
    void createControls(frmMain &note);
    void wireEvents();
    // What a screen reader is told of the controls (frmProperties_access.cpp).
    void describeControls();
    void destroyControls();
    void bringPanelToFront(int index);
    void markOthers();
    void loadSample();
    void applyAppearance();
    void applySize();
    void applyOthers();
    // Runs the marked groups; false when the alarm time is refused and nothing was applied.
    bool applyGroups();
    // True unless an armed alarm's hour or minute is no time of day; then says which field
    // and gives it the focus.
    bool alarmTimeAccepted();

    frmMain *note_ = nullptr;
};

// Sets a text field from the program. Like a typed change it raises the field's change
// notification, also when the text stays the same.
void setFieldText(QLineEdit &field, const QString &text);
