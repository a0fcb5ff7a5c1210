// LoadNote and Save As of large notes in one offscreen note window.
//
//   bench_notefile --samples DIR [benchmark flags]
//       DIR holds note-1m.rtf and note-10m.rtf (bench_rtf --write-samples DIR); they become
//       the RTF text of note files note-1m.not and note-10m.not written beside them.
//   bench_notefile --samples DIR --write-html NOTE.not OUT.html
//       loads NOTE.not into the editor and writes the editor's document as HTML (what the
//       floor program shows with QTextEdit::setHtml in the start-up benchmark).
#include "note/NoteFileCommands.h"
#include "note/NoteRecovery.h"
#include "note/frmMain.h"
#include "platform/dialogs/CommonDialog.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/editor/RichTextBox.h"
#include "platform/io/SafeFile.h"
#include "platform/rtf/RtfDocument.h"
#include "platform/system/InstanceLock.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {
QString samples;
frmMain *form = nullptr;
int messages = 0;

// Confirms every file dialog with one path.
class ConfirmPath : public CommonDialogDriver {
  public:
    QString path;
    bool show(Kind, CommonDialog &dialog) override {
        dialog.FileName = path;
        return true;
    }
};

QByteArray noteWithBody(const QByteArray &rtf) {
    return QByteArrayLiteral(";Stikora Sticky Notepad 1.73\r\nBig note\r\n"
                             "2505,1740,4095,2940,8454143,3\r\n#FALSE#\r\n#FALSE#\r\n#FALSE#\r\n"
                             "#FALSE#,\"\"\r\n17:30\r\n") +
           rtf + QByteArrayLiteral("\r\n");
}

// note-1m.not / note-10m.not from the RTF samples, note-100m.not from the 10 MB sample's
// body ten times over; the path of the note file.
QString noteFile(const char *size) {
    const bool tenfold = std::strcmp(size, "100m") == 0;
    const QString rtfPath =
        QDir(samples).filePath(QStringLiteral("note-%1.rtf").arg(tenfold ? "10m" : size));
    const QString notPath = QDir(samples).filePath(QStringLiteral("note-%1.not").arg(size));
    if (!QFileInfo::exists(notPath)) {
        QFile in(rtfPath), out(notPath);
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)) return {};
        QByteArray rtf = in.readAll();
        if (tenfold) {
            const qsizetype start = rtf.indexOf("\\deflang2057"), end = rtf.size() - 3;
            if (start < 0 || !rtf.endsWith("}\r\n")) return {};
            rtf = rtf.left(start) + rtf.mid(start, end - start).repeated(10) + "}\r\n";
        }
        out.write(noteWithBody(rtf));
    }
    return notPath;
}

void BM_LoadNote(benchmark::State &state, const char *size) {
    const QString path = noteFile(size);
    if (path.isEmpty()) return state.SkipWithError("no samples (--samples DIR)");
    for (auto _ : state) {
        LoadNote(*form, path);
        benchmark::DoNotOptimize(form->rtbBody->textLength());
    }
    if (messages) state.SkipWithError("the note did not load");
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

void BM_SaveAs(benchmark::State &state, const char *size) {
    const QString path = noteFile(size);
    if (path.isEmpty()) return state.SkipWithError("no samples (--samples DIR)");
    LoadNote(*form, path);
    ConfirmPath dialog;
    QTemporaryDir out;
    dialog.path = out.filePath(QStringLiteral("saved.not"));
    CommonDialog::setDriver(&dialog);
    for (auto _ : state)
        SaveNote(*form, SaveKind::NoteFile);
    CommonDialog::setDriver(nullptr);
    const qint64 written = QFileInfo(dialog.path).size();
    if (written == 0) state.SkipWithError("Save As wrote nothing");
    state.SetBytesProcessed(state.iterations() * written);
    state.counters["saved_MB"] = double(written) / (1 << 20);
}

// The floor of a Save As: the same bytes written, synced and renamed into place, with no
// document to read and no RTF to write.
void BM_SaveFloor(benchmark::State &state, const char *size) {
    const QString path = noteFile(size);
    if (path.isEmpty()) return state.SkipWithError("no samples (--samples DIR)");
    LoadNote(*form, path);
    const QByteArray bytes = noteFileBytes(*form);
    QTemporaryDir out;
    const QString target = out.filePath(QStringLiteral("saved.not"));
    QString error;
    for (auto _ : state)
        if (!writeFileAtomically(target, bytes, &error)) state.SkipWithError("the write failed");
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// Save As as it was before the note file went to the disk while it was written: the whole
// note file's bytes made first, then written, synced and renamed.
void BM_SaveWhole(benchmark::State &state, const char *size) {
    const QString path = noteFile(size);
    if (path.isEmpty()) return state.SkipWithError("no samples (--samples DIR)");
    LoadNote(*form, path);
    QTemporaryDir out;
    const QString target = out.filePath(QStringLiteral("saved.not"));
    QString error;
    for (auto _ : state)
        if (!writeFileAtomically(target, noteFileBytes(*form), &error))
            state.SkipWithError("the write failed");
}

// A paste of plain text of `kib` KiB into an empty note, as Ctrl+V gives it to the editor (the
// clipboard's transfer from another program not counted); the paste is undone between runs.
void BM_PasteText(benchmark::State &state) {
    const qsizetype bytes = qsizetype(state.range(0)) * 1024;
    const QString line =
        QStringLiteral("The quick brown fox jumps over the lazy dog 0123456789.\n");
    QString text;
    text.reserve(bytes + line.size());
    while (text.size() < bytes)
        text += line;
    QGuiApplication::clipboard()->setText(text);
    for (auto _ : state) {
        form->rtbBody->setText(QString());
        form->rtbBody->paste();
        benchmark::DoNotOptimize(form->rtbBody->textLength());
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

// A paste too long for one step (`kib` KiB of text, at most the bound) into an empty shown
// note: the time until the caret is after it and the text laid out, and the longest the event
// loop waited meanwhile (a 5 ms timer's longest gap, the paste's own call included). Undone
// between runs, with the undo's time. Plain text, or the RTF a note's own Copy makes of lines
// with a bold word and a coloured one each.
void pasteLong(benchmark::State &state, bool rtf) {
    const qsizetype bytes =
        std::min<qsizetype>(qsizetype(state.range(0)) * 1024, RichTextBox::kMaxTextPasteCharacters);
    const QString line =
        QStringLiteral("The quick brown fox jumps over the lazy dog 0123456789.\n");
    QString text;
    text.reserve(bytes + line.size());
    while (text.size() + line.size() <= bytes)
        text += line;
    if (rtf) {
        // The note's own RTF of it, as Copy puts it on the clipboard.
        QTextDocument doc;
        QTextCursor c(&doc);
        QTextCharFormat bold, red;
        bold.setFontWeight(QFont::Bold);
        red.setForeground(QColor(200, 0, 0));
        c.beginEditBlock();
        for (qsizetype at = 0; at < text.size(); at += line.size()) {
            if (at) c.insertBlock();
            c.insertText(QStringLiteral("The quick "), QTextCharFormat());
            c.insertText(QStringLiteral("brown"), red);
            c.insertText(QStringLiteral(" fox jumps over the "), QTextCharFormat());
            c.insertText(QStringLiteral("lazy"), bold);
            c.insertText(QStringLiteral(" dog 0123456789."), QTextCharFormat());
        }
        c.endEditBlock();
        auto *data = new QMimeData;
        data->setData(QStringLiteral("text/rtf"),
                      rtfFromDocument(doc, 0, doc.characterCount() - 1));
        QGuiApplication::clipboard()->setMimeData(data);
    } else {
        QGuiApplication::clipboard()->setText(text);
    }
    form->rtbBody->setText(QString());
    form->show();
    QElapsedTimer gap;
    double longest = 0, undoMs = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = std::max(longest, gap.nsecsElapsed() / 1e6);
        gap.start();
    });
    for (auto _ : state) {
        gap.start();
        tick.start(5);
        form->rtbBody->paste();
        while (form->rtbBody->SelStart() != form->rtbBody->textLength() ||
               form->rtbBody->textLength() == 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        tick.stop();
        state.PauseTiming();
        QElapsedTimer undo;
        undo.start();
        form->rtbBody->Undo();
        while (form->rtbBody->textLength() != 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        undoMs = std::max(undoMs, undo.nsecsElapsed() / 1e6);
        state.ResumeTiming();
    }
    form->hide();
    state.SetBytesProcessed(state.iterations() * text.size());
    state.counters["longest_stall_ms"] = longest;
    state.counters["undo_ms"] = undoMs;
}

void BM_PasteLongText(benchmark::State &state) {
    pasteLong(state, false);
}

void BM_PasteLongRtf(benchmark::State &state) {
    pasteLong(state, true);
}

// A note's recovery copy, at most once every two seconds while the user types: the whole
// note file's bytes (what the UI thread once built for every copy), the part the UI thread
// takes now (the items and the text's runs), and what the worker makes of that.
void BM_RecoveryCopyBytes(benchmark::State &state, const char *size) {
    const QString path = noteFile(size);
    if (path.isEmpty()) return state.SkipWithError("no samples (--samples DIR)");
    LoadNote(*form, path);
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray copy = noteFileBytes(*form);
        bytes = copy.size();
        benchmark::DoNotOptimize(copy.constData());
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_RecoveryCopyUiPart(benchmark::State &state, const char *size) {
    const QString path = noteFile(size);
    if (path.isEmpty()) return state.SkipWithError("no samples (--samples DIR)");
    LoadNote(*form, path);
    for (auto _ : state) {
        auto maker = form->recovery->copyMaker();
        benchmark::DoNotOptimize(&maker);
    }
}

void BM_RecoveryCopyWorkerPart(benchmark::State &state, const char *size) {
    const QString path = noteFile(size);
    if (path.isEmpty()) return state.SkipWithError("no samples (--samples DIR)");
    LoadNote(*form, path);
    const auto maker = form->recovery->copyMaker();
    for (auto _ : state) {
        const QByteArray copy = maker();
        benchmark::DoNotOptimize(copy.constData());
    }
}

// Typing at the end of a large note for seven seconds, a key every 20 ms, with the recovery
// copies made as they are (three of them) or none: each key's time on the UI thread,
// including whatever the event loop runs after it, as the longest and the mean.
void BM_TypingInNote(benchmark::State &state, const char *size, bool copies) {
    const QString path = noteFile(size);
    if (path.isEmpty()) return state.SkipWithError("no samples (--samples DIR)");
    LoadNote(*form, path);
    form->show();
    form->rtbBody->finishLoading();
    form->rtbBody->setSelStart(form->rtbBody->textLength());
    if (!copies)
        QObject::disconnect(form->rtbBody, &QTextEdit::textChanged, form->recovery, nullptr);
    double longest = 0, total = 0;
    int keys = 0;
    for (auto _ : state) {
        QElapsedTimer typing;
        typing.start();
        while (typing.elapsed() < 7000) {
            QElapsedTimer key;
            key.start();
            QTest::keyClick(form->rtbBody, Qt::Key_A);
            QCoreApplication::processEvents();
            const double ms = key.nsecsElapsed() / 1e6;
            longest = std::max(longest, ms), total += ms, ++keys;
            QTest::qWait(20);
        }
    }
    form->recovery->store().flush();
    if (!copies)
        QObject::connect(form->rtbBody, &QTextEdit::textChanged, form->recovery,
                         &NoteRecovery::changed);
    form->hide();
    state.counters["longest_key_ms"] = longest;
    state.counters["mean_key_ms"] = keys ? total / keys : 0;
}

BENCHMARK_CAPTURE(BM_LoadNote, 1m, "1m")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadNote, 10m, "10m")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveAs, 1m, "1m")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveAs, 10m, "10m")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveWhole, 10m, "10m")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveFloor, 10m, "10m")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveAs, 100m, "100m")->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveFloor, 100m, "100m")->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteText)->Arg(100)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteLongText)
    ->Arg(1024)
    ->Arg(4096)
    ->Arg(16384)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteLongRtf)
    ->Arg(1024)
    ->Arg(4096)
    ->Arg(16384)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RecoveryCopyBytes, 1m, "1m")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RecoveryCopyBytes, 10m, "10m")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RecoveryCopyUiPart, 1m, "1m")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RecoveryCopyUiPart, 10m, "10m")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RecoveryCopyWorkerPart, 1m, "1m")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RecoveryCopyWorkerPart, 10m, "10m")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TypingInNote, 1m_copies, "1m", true)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TypingInNote, 1m_none, "1m", false)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TypingInNote, 10m_copies, "10m", true)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TypingInNote, 10m_none, "10m", false)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

int writeHtml(const char *note, const char *html) {
    LoadNote(*form, QString::fromLocal8Bit(note));
    QFile f(QString::fromLocal8Bit(html));
    if (messages || !f.open(QIODevice::WriteOnly)) return 1;
    // The floor gets the note's own font names, not the families the editor draws the
    // fonts that are not installed in: the editor's text again, in formats named so.
    const QTextDocument &editor = *form->rtbBody->document();
    auto named = [](QTextCharFormat format) {
        const QString name = fontNameOf(format);
        if (!name.isEmpty()) format.setFontFamilies(QStringList{name});
        return format;
    };
    std::unique_ptr<QTextDocument> doc(editor.clone());
    doc->setUndoRedoEnabled(false);
    doc->clear();
    QTextCursor c(doc.get());
    // In one edit block: the cursor does not measure its place after every insert.
    c.beginEditBlock();
    for (QTextBlock b = editor.begin(); b.isValid(); b = b.next()) {
        if (b == editor.begin()) {
            c.setBlockFormat(b.blockFormat());
            c.setBlockCharFormat(named(b.charFormat()));
        } else {
            c.insertBlock(b.blockFormat(), named(b.charFormat()));
        }
        for (auto it = b.begin(); !it.atEnd(); ++it)
            c.insertText(it.fragment().text(), named(it.fragment().charFormat()));
    }
    c.endEditBlock();
    f.write(doc->toHtml().toUtf8());
    return 0;
}
} // namespace

int main(int argc, char **argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--samples") == 0) {
        samples = QString::fromLocal8Bit(argv[2]);
        for (int i = 3; i < argc; ++i)
            argv[i - 2] = argv[i];
        argc -= 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir state;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, state.filePath("settings"));
    setInstanceLockDirectory(state.filePath("locks"));
    // The loaded notes count as unsaved: their recovery copies go to the temporary folder.
    qputenv("XDG_STATE_HOME", state.filePath("state").toLocal8Bit());
    setMsgBoxHook([](const QString &text, int, const QString &) {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        ++messages;
        return int(vbOK);
    });
    frmMain note;
    form = &note;
    if (argc == 4 && std::strcmp(argv[1], "--write-html") == 0) return writeHtml(argv[2], argv[3]);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
