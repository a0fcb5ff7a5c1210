// The Others panel: title, always-on-top and the alarm with its wave file.
#include "properties/frmProperties.h"

#include "note/NoteState.h"
#include "note/frmMain.h"
#include "platform/MsgBox.h"
#include "platform/Sound.h"
#include "platform/TextFiles.h"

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
    if (!fileExists(CMD->FileName)) return;
    if (soundFileTooLarge(CMD->FileName)) {
        MsgBox(QStringLiteral("The sound file is larger than %1 MB and cannot be the alarm sound.")
                   .arg(kMaxSoundFileBytes >> 20),
               vbOKOnly | vbExclamation, QStringLiteral("Select Alarm Sound"));
        return;
    }
    // Stored at once: Cancel of the Properties dialog does not undo it.
    NoteState.AlarmWave = CMD->FileName;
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
        NoteState.AlarmTime =
            (txtHour->text() + u':' + txtMin->text()).left(5).leftJustified(5, u' ');
        note_->setCaption(captionWithAlarm(title, NoteState.AlarmTime));
    } else {
        note_->tmrAlarm->stop();
        NoteState.AlarmOn = false;
    }
}
