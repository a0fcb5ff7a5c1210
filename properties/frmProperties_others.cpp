// The Others panel: title, always-on-top and the alarm with its wave file.
#include "properties/frmProperties.h"

#include "note/NoteState.h"
#include "note/frmMain.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/io/ExistingFile.h"
#include "platform/sound/Sound.h"
#include "properties/AlarmFields.h"
#include "properties/TabStrip.h"

#include "properties/PropertiesWindow.h"
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

void frmProperties::chkOnTop_Click() {
    markOthers();
}

void frmProperties::chkAlarm_Click() {
    const bool on = chkAlarm->checkState() != Qt::Unchecked;
    txtHour->setEnabled(on);
    lblColon->setEnabled(on);
    txtMin->setEnabled(on);
    markOthers();
}

void frmProperties::chkWave_Click() {
    // Once a wave file is chosen the box no longer asks for one.
    if (NoteState.AlarmWave.isEmpty() && chkWave->isChecked()) ChooseWave();
    markOthers();
}

void frmProperties::ChooseWave() {
    CMD->Flags = 4; // no read-only box
    CMD->ShowOpen();
    // The focus comes back to the box that asked (also when an access key opened the dialog
    // before the box took the focus).
    if (chkWave && chkWave->isVisible()) chkWave->setFocus(Qt::OtherFocusReason);
    if (!fileExists(CMD->FileName)) return;
    // The note file keeps the path on one line: a name with a line break cannot be kept.
    if (CMD->FileName.contains(u'\n') || CMD->FileName.contains(u'\r')) {
        MsgBox(QStringLiteral("The name of the wave file holds a line break, which a note file "
                              "cannot keep. Rename the file or choose another one."),
               vbOKOnly | vbExclamation, QStringLiteral("Select Alarm Sound"));
        return;
    }
    if (soundFileTooLarge(CMD->FileName)) {
        MsgBox(QStringLiteral("The sound file is larger than %1 MB and cannot be the alarm sound.")
                   .arg(kMaxSoundFileBytes >> 20),
               vbOKOnly | vbExclamation, QStringLiteral("Select Alarm Sound"));
        return;
    }
    // Stored at once: Cancel of the Properties dialog does not undo it.
    NoteState.AlarmWave = CMD->FileName;
}

bool frmProperties::alarmTimeAccepted() {
    if (chkAlarm->checkState() != Qt::Checked) return true;
    QLineEdit *bad = nullptr;
    QString message;
    if (!alarmFieldNumber(txtHour->text(), 23)) {
        bad = txtHour;
        message = QStringLiteral("The alarm hour must be a number from 0 to 23.");
    } else if (!alarmFieldNumber(txtMin->text(), 59)) {
        bad = txtMin;
        message = QStringLiteral("The alarm minute must be a number from 0 to 59.");
    } else {
        return true;
    }
    MsgBox(message, vbOKOnly | vbExclamation, QStringLiteral("Note Properties"));
    Tabs->setSelectedIndex(3); // the Others panel, where the field is
    bad->setFocus();
    bad->selectAll();
    return false;
}

void frmProperties::applyOthers() {
    const QString title = txtTitle->text();
    note_->setCaption(title);
    if (chkOnTop->checkState() == Qt::Checked)
        NoteState.OnTop = true;
    else if (chkOnTop->checkState() == Qt::Unchecked)
        NoteState.OnTop = false;
    if (chkAlarm->checkState() == Qt::Checked) {
        // Enabling a running timer keeps its phase.
        if (!note_->tmrAlarm->isActive()) note_->tmrAlarm->start();
        NoteState.AlarmOn = true;
        // A one-digit hour or minute is that number: "9" and "5" ring at 09:05.
        NoteState.AlarmTime = alarmTimeOf(txtHour->text(), txtMin->text())
                                  .value_or(txtHour->text() + u':' + txtMin->text())
                                  .left(5)
                                  .leftJustified(5, u' ');
        note_->setCaption(captionWithAlarm(title, NoteState.AlarmTime));
    } else {
        note_->tmrAlarm->stop();
        NoteState.AlarmOn = false;
    }
}
