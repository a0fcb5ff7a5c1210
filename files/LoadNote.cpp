/*
 * Opens a note from a given path or from the Open dialog and puts it into the note window and the
 * shared NoteState. LoadNote settles the path and checks it, then readNoteFile takes the items
 * from one NoteItemReader in file order, so dropping or moving a read shifts everything after it.
 * Values are applied as they are parsed rather than collected first. A false result can therefore
 * leave a partly applied note, and LoadNote answers it with a message and BlankNote.
 */
#include "files/NoteFile.h"

#include "files/NoteItemReader.h"
#include "note/Globals.h"
#include "note/NoteState.h"
#include "note/frmMain.h"
#include "platform/text/AnsiCodec.h"
#include "platform/MsgBox.h"
#include "platform/TextFiles.h"

namespace {
// Steps from opening the file on; false at the first thing that fails.
bool readNoteFile(frmMain &form, const QString &path) {
    const std::optional<QByteArray> data = readWholeFile(path);
    if (!data) return false;
    NoteItemReader in(*data);

    if (!in.item()) return false; // the header: neither its text nor its version is examined
    const std::optional<QByteArray> caption = in.lineRest();
    if (!caption) return false;
    form.setCaption(ansiDecode(*caption));

    int32_t geometry[4];
    for (int32_t &g : geometry) {
        const std::optional<QByteArray> item = in.item();
        const std::optional<int32_t> v = item ? itemToInt32(*item) : std::nullopt;
        if (!v) return false;
        g = *v;
    }
    // The window moves only once all four numbers have parsed, so a bad height does not leave it
    // half placed.
    form.Move(float(geometry[0]), float(geometry[1]), float(geometry[2]), float(geometry[3]));

    const std::optional<QByteArray> colourItem = in.item();
    const std::optional<int32_t> colour = colourItem ? itemToInt32(*colourItem) : std::nullopt;
    if (!colour) return false;
    form.rtbBody->setBackColor(uint32_t(*colour));

    const std::optional<QByteArray> sizeItem = in.item();
    const std::optional<uint8_t> noteSize = sizeItem ? itemToByte(*sizeItem) : std::nullopt;
    if (!noteSize) return false;
    NoteState.NoteSize = *noteSize;

    auto readBool = [&in]() -> std::optional<bool> {
        const std::optional<QByteArray> item = in.item();
        return item ? itemToBool(*item) : std::nullopt;
    };
    const std::optional<bool> minimised = readBool();
    if (!minimised) return false;
    NoteState.SizeMinimised = *minimised;
    const std::optional<bool> maximised = readBool();
    if (!maximised) return false;
    NoteState.SizeMaximised = *maximised;
    const std::optional<bool> onTop = readBool();
    if (!onTop) return false;
    NoteState.OnTop = *onTop;
    SetOnTop(form, *onTop);

    const std::optional<QByteArray> alarmText = in.item();
    const std::optional<bool> alarmOn = alarmText ? itemToBool(*alarmText) : std::nullopt;
    if (!alarmOn) return false;
    NoteState.AlarmOn = *alarmOn;
    // The wave item follows only a boolean written in the file's own "#...#" form.
    if (alarmText->startsWith('#') && alarmText->endsWith('#')) {
        // With #TRUE# the next item is the wave; with a plain True it is already the alarm time,
        // and AlarmWave keeps its former value.
        const std::optional<QByteArray> wave = in.item();
        if (!wave) return false;
        NoteState.AlarmWave = ansiDecode(*wave);
    }

    const std::optional<QByteArray> time = in.item();
    if (!time) return false;
    // Always five characters: 17:30:00 is cut to 17:30, and 9:30 gets a space at the end.
    NoteState.AlarmTime = ansiDecode(time->left(5)).leftJustified(5, u' ');

    form.rtbBody->setTextRTF(in.rest());
    // The caret goes to the end of the text (the RTF is always longer than the text).
    form.rtbBody->setSelStart(form.rtbBody->textLength());
    form.rtbBody->SetFocus();
    return true;
}
} // namespace

void LoadNote(std::optional<QString> path) {
    frmMain &form = *frmMain::instance();
    if (path) {
        form.CMD.FileName = *path;
    } else if (!form.CMD.ShowOpen()) {
        return; // a cancelled Open dialog changes nothing
    }
    const QString fileName = form.CMD.FileName;
    // An empty name or a missing file ends the load without a message, and the current note stays.
    if (fileName.isEmpty() || !fileExists(fileName)) return;
    // The case counts: a name ending in .NOT is refused.
    if (!fileName.endsWith(QStringLiteral(".not"), Qt::CaseSensitive)) {
        MsgBox(QStringLiteral("This file is not a valid Stikora!"), vbOKOnly | vbCritical,
               QStringLiteral("Load Error"));
        return;
    }
    if (!readNoteFile(form, fileName)) {
        MsgBox(QStringLiteral("This is not a Stikora or is corrupted!"), vbOKOnly | vbCritical,
               QStringLiteral("Load Error"));
        BlankNote();
    }
}
