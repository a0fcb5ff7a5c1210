/*
 * Acts on the note as a whole: its layer among windows, its emptying and a random position.
 * BlankNote resets the editor, the caption and part of NoteState, and leaves the topmost band
 * through SetOnTop.
 */
#include "note/NoteOperations.h"

#include "note/NoteRecovery.h"
#include "note/NoteState.h"
#include "note/frmMain.h"
#include "platform/system/Clock.h"
#include "platform/window/TopMost.h"
#include "platform/window/Twips.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <cmath>

void SetOnTop(frmMain &form, std::optional<bool> second) {
    const bool topmost = !second.has_value() && NoteState.OnTop;
    placeInTopmostBand(form, topmost);
    form.rtbBody->SetFocus();
}

void BlankNote(frmMain &f) {
    f.rtbBody->setSelStart(0);
    f.rtbBody->setSelLength(f.rtbBody->textLength());
    f.rtbBody->setSelRTF(QByteArray());
    f.setCaption(QStringLiteral("Stikora"));
    f.rtbBody->setBackColor(0xFFFF);
    NoteState.NoteSize = 2;
    NoteState.OnTop = false;
    SetOnTop(f, false);
    f.rtbBody->SetFocus();
    // Stays last: the emptied text and the new caption report changes to the recovery, whose timer
    // would otherwise write a copy of the blank note.
    f.recovery->discard(); // the user threw the text away
}

quint32 placementSeed(const QTime &timeOfDay, qint64 processId) {
    // An odd multiplier keeps every process number's seed apart within the same second.
    return quint32(timeOfDay.msecsSinceStartOfDay() / 1000) ^ (quint32(processId) * 0x9E3779B1u);
}

void PlaceRandomly(QWidget &form) {
    QRandomGenerator rng(placementSeed(Clock::now().time(), QCoreApplication::applicationPid()));
    const TwipsRect outer = outerGeometryTwips(form);
    const float r1 = float(rng.generateDouble());
    // On a screen of 28800 twips, a note 4000 wide with r1 = 0.5 gets floor(24800 * 0.5) + 1 =
    // 12401.
    const float left = std::floor((screenWidthTwips() - outer.width) * r1) + 1;
    const float r2 = float(rng.generateDouble());
    const float top = std::floor((screenHeightTwips() - outer.height) * r2) + 1;
    moveOuterTwips(form, left, top);
}
