// The Size panel: a chosen preset is written into the note's state at once; Apply puts the
// note window into it.
#include "properties/frmProperties.h"

#include "note/NoteState.h"
#include "note/frmMain.h"
#include "platform/window/OnScreen.h"
#include "platform/window/Twips.h"
#include "properties/SizePresets.h"

#include <QPushButton>
#include <QRadioButton>

void frmProperties::optNoteSize_Click(int index) {
    NoteState.SizeMinimised = false;
    NoteState.SizeMaximised = false;
    const SizePreset preset = sizePreset(index, screenHeightTwips(), screenWidthTwips());
    NoteState.SizeMinimised = preset.minimised;
    NoteState.SizeMaximised = preset.maximised;
    if (preset.hasSize) {
        NoteState.SizeHeight = preset.height;
        NoteState.SizeWidth = preset.width;
    }
    optNoteSize[index]->setChecked(true); // selected already: raises nothing
    NoteState.NoteSize = index;
    SizeChanged = true;
    cmdApply->setEnabled(true);
}

void frmProperties::applySize() {
    if (NoteState.SizeMinimised) {
        note_->setWindowStateValue(frmMain::vbMinimized);
    } else if (NoteState.SizeMaximised) {
        note_->setWindowStateValue(frmMain::vbMaximized);
    } else {
        // Left and top stay, unless the frame would then reach out of the work area (where
        // the window manager does not pull it back): then it moves in just as far.
        note_->setWindowStateValue(frmMain::vbNormal);
        note_->setHeight(float(NoteState.SizeHeight));
        note_->setWidth(float(NoteState.SizeWidth));
        keepInsideWorkArea(*note_);
    }
}
