// The note window to a note file record and a read record back to the window.
#include "note/NoteFileCommands.h"

#include "note/NoteOperations.h"
#include "note/NoteState.h"
#include "note/frmMain.h"
#include "platform/rtf/RtfWriter.h"
#include "platform/window/OnScreen.h"

NoteFileRecord noteFileItems(const frmMain &form) {
    NoteFileRecord r;
    r.caption = form.Caption();
    r.left = form.Left();
    r.top = form.Top();
    r.width = form.Width();
    r.height = form.Height();
    r.backColor = form.rtbBody->BackColor();
    r.noteSize = uint8_t(NoteState.NoteSize);
    r.sizeMinimised = NoteState.SizeMinimised;
    r.sizeMaximised = NoteState.SizeMaximised;
    r.onTop = NoteState.OnTop;
    r.alarmOn = NoteState.AlarmOn;
    r.alarmWave = NoteState.AlarmWave;
    r.alarmTime = NoteState.AlarmTime;
    return r;
}

NoteFileRecord noteFileRecord(const frmMain &form) {
    NoteFileRecord r = noteFileItems(form);
    r.body = form.rtbBody->TextRTF();
    r.body += "\r\n"; // in the room the writer left

    return r;
}

QByteArray noteFileBytes(const frmMain &form) {
    // The items, then the body written straight behind them: serializeNoteFile of the whole
    // record, without the body's copies.
    QByteArray bytes =
        writeRtf(form.rtbBody->TextContent(), serializeNoteFile(noteFileItems(form)));
    bytes += "\r\n";
    return bytes;
}

void applyNoteFile(frmMain &form, const NoteFileParse &parsed) {
    using I = NoteFileItem;
    const NoteFileRecord &r = parsed.record;
    if (!parsed.has(I::Caption)) return;
    form.setCaption(r.caption);
    if (!parsed.has(I::Height)) return;
    form.Move(float(r.left), float(r.top), float(r.width), float(r.height));
    // A place where no screen is now (a larger or a detached monitor) is left for the
    // nearest screen; the file keeps it until the note is saved.
    bringIntoView(form);
    if (!parsed.has(I::BackColor)) return;
    form.rtbBody->setBackColor(r.backColor);
    if (!parsed.has(I::NoteSize)) return;
    NoteState.NoteSize = r.noteSize;
    if (!parsed.has(I::SizeMinimised)) return;
    NoteState.SizeMinimised = r.sizeMinimised;
    if (!parsed.has(I::SizeMaximised)) return;
    NoteState.SizeMaximised = r.sizeMaximised;
    if (!parsed.has(I::OnTop)) return;
    NoteState.OnTop = r.onTop;
    SetOnTop(form, r.onTop);
    if (!parsed.has(I::AlarmOn)) return;
    NoteState.AlarmOn = r.alarmOn;
    if (!parsed.has(I::AlarmWave)) return;
    if (r.alarmWave) NoteState.AlarmWave = *r.alarmWave;
    if (!parsed.has(I::AlarmTime)) return;
    NoteState.AlarmTime = r.alarmTime;

    form.rtbBody->setTextRTF(r.body);
    // The caret goes to the end of the text (the RTF is always longer than the text).
    form.rtbBody->moveCaretToEnd();
    form.rtbBody->SetFocus();
}
