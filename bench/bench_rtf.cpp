// Throughput of the RTF codec on generated notes, and loading a note into a QTextDocument
// against QTextDocument::setHtml of the same content.
//
//   bench_rtf [benchmark flags]
//   bench_rtf --write-samples DIR   writes the generated notes as note-100k.rtf, note-1m.rtf
//                                   and note-10m.rtf (for comparing other RTF readers)
#include "platform/rtf/RtfDocument.h"
#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>

namespace {
// Builds synthetic RTF of a requested size and times the codec on it: parsing to content, writing
// content back, loading into a QTextDocument and exporting from one. Four generators supply the
// input: plain notes, code page text, rich notes and nested tables. Three of them sit behind
// per-size static caches, so repeated calls of a benchmark share one input, and every input is
// ready before the timed loop starts. Sizes come from one array, which the benchmark registrations
// and the sample writer share. The main function either writes the samples and leaves, or sets up
// Qt and runs the registered benchmarks.
struct Note {
    RtfContent content;
    QByteArray rtf;
    QString html;
};

// A note of about `bytes` bytes of RTF: short formatted runs, accented Latin text (\'hh),
// other scripts and emoji (\uN), a paragraph every few runs.
RtfContent generateContent(qsizetype bytes) {
    RtfContent c;
    const QStringList fonts = {"MS Sans Serif", "Arial", "Courier New", "Times New Roman"};
    for (int i = 0; i < 16; ++i) {
        RtfCharFormat f;
        f.fontName = fonts[i % fonts.size()];
        // Gives 17, 19, 21, 23 or 25 half points, so every size ends in half a point: i = 0 is 8.5
        // pt and i = 4 is 12.5 pt.
        f.halfPoints = 17 + 2 * (i % 5);
        f.bold = i & 1;
        f.italic = i & 2;
        f.underline = i % 7 == 3;
        f.strike = i % 11 == 5;
        // Sets a colour on formats 1, 4, 7, 10 and 13 and leaves the others without one. The red
        // part wraps at 256 and the green part stays positive up to i = 15: i = 7 gives red 280 %
        // 256 = 24 and green 255 - 91 = 164.
        if (i % 3 == 1) f.color = qRgb(40 * i % 256, 255 - 13 * i, 90);
        c.formats.push_back(f);
    }
    // The second text is split into several literals because a hex escape takes in every hex digit
    // that follows: an "e" or "3" written straight after \xa9 or \xac would become part of the
    // escape. The third text holds braces, a backslash and a tab, which have a meaning of their
    // own in RTF and must be escaped.
    const QString words[] = {
        QStringLiteral("Buy milk and eggs before the shop closes, "),
        QString::fromUtf8("caf\xc3\xa9 cr\xc3\xa8me br\xc3\xbbl\xc3\xa9"
                          "e \xe2\x82\xac"
                          "3,50 "),
        QStringLiteral("call {Anna} at 10:30 about the C:\\notes folder\t"),
        QString::fromUtf8(
            "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82 \xe4\xbd\xa0\xe5\xa5\xbd "
            "\xf0\x9f\x98\x80 "),
        QStringLiteral("remember the dentist on Tuesday "),
    };
    // The RTF written per run: control words, text and escapes; estimated, then checked by
    // the caller against the real size.
    qsizetype estimate = 200;
    // The estimate starts at 200 for the header, so a request of 200 bytes or less gives no runs.
    // Each run adds at least 24 plus its text length, so the loop ends.
    for (int i = 0; estimate < bytes; ++i) {
        QString text = words[i % 5];
        // Five texts and a newline at every seventh run drift against each other, so the paragraph
        // breaks fall after different texts: run 6 ends the second text, run 13 the fourth.
        if (i % 7 == 6) text += u'\n';
        estimate += 24 + text.size() + 10 * (i % 5 == 1) + 80 * (i % 5 == 3) + 4 * (i % 5 == 2);
        // Since 5 and 16 share no factor, the runs go through all 16 formats before one repeats
        // (0, 5, 10, 15, 4, ...), and neighbouring runs always differ in format.
        c.runs.push_back({std::move(text), (i * 5) % 16});
    }
    return c;
}

// Walks the runs with one paragraph always open. A newline inside a run closes it and opens the
// next, so a run ending in a newline leaves an empty paragraph for the following run to fill. Each
// piece carries its full style in its own span.
QString htmlOf(const RtfContent &c) {
    QString html = QStringLiteral("<html><body><p style=\"margin:0\">");
    for (const RtfRun &run : c.runs) {
        const RtfCharFormat &f = c.formats[run.format];
        QString style = QStringLiteral("font-family:'%1'; font-size:%2pt; font-weight:%3;")
                            .arg(f.fontName)
                            .arg(f.halfPoints / 2.0)
                            .arg(f.bold ? 700 : 400);
        if (f.italic) style += QStringLiteral(" font-style:italic;");
        // Both decorations go into one property, since a second text-decoration in the same style
        // would replace the first.
        if (f.underline || f.strike)
            style += QStringLiteral(" text-decoration:%1%2;")
                         .arg(f.underline ? " underline" : "", f.strike ? " line-through" : "");
        if (f.color) style += QStringLiteral(" color:%1;").arg(QColor(*f.color).name());
        const QStringList paragraphs = run.text.split(u'\n');
        for (qsizetype i = 0; i < paragraphs.size(); ++i) {
            if (i > 0) html += QStringLiteral("</p><p style=\"margin:0\">");
            // An empty piece, such as the one after a closing newline, gets no span. Style and
            // text are passed to one arg call, so a percent sign in the text can't be taken for a
            // placeholder.
            if (!paragraphs[i].isEmpty())
                html += QStringLiteral("<span style=\"%1\">%2</span>")
                            .arg(style, paragraphs[i].toHtmlEscaped());
        }
    }
    return html + QStringLiteral("</p></body></html>");
}

// Builds the note for a size on first use and keeps it until the program ends. The returned
// reference stays valid as other sizes are added, because a std::map doesn't move its elements.
// Lookup and insertion take no lock, so callers must stay on one thread.
const Note &note(qsizetype bytes) {
    static std::map<qsizetype, Note> notes;
    auto it = notes.find(bytes);
    if (it == notes.end()) {
        Note n;
        n.content = generateContent(bytes);
        n.rtf = writeRtf(n.content);
        n.html = htmlOf(n.content);
        it = notes.emplace(bytes, std::move(n)).first;
    }
    return it->second;
}

void setNoteCounters(benchmark::State &state, const Note &n) {
    state.counters["rtf_bytes"] = double(n.rtf.size());
    state.counters["runs"] = double(n.content.runs.size());
}

void BM_ReadRtf(benchmark::State &state) {
    const Note &n = note(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(readRtf(n.rtf));
    // The library expects the total over the whole run, hence the iteration count times the size
    // of one note.
    state.SetBytesProcessed(state.iterations() * n.rtf.size());
    setNoteCounters(state, n);
}

// RTF as a word processor writes other scripts: Japanese as Shift-JIS byte pairs and
// Russian as Windows-1251 bytes, each in a font of its charset, about `bytes` bytes.
QByteArray codePageRtf(qsizetype bytes) {
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fnil\\fcharset128 MS "
                     "Gothic;}{\\f1\\fnil\\fcharset204 Arial;}}\r\n";
    const QByteArray japanese = "\\f0 \\'93\\'fa\\'96\\'7b\\'8c\\'ea\\'82\\'cc\\'83\\'65"
                                "\\'83\\'4c\\'83\\'58\\'83\\'67\\'82\\'c5\\'82\\'b7\\'81\\'42 ";
    const QByteArray russian = "\\f1 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2, \\'ec\\'e8\\'f0! \\par\r\n";
    // Whole Japanese and Russian pairs are appended, so the result may pass the requested size by
    // part of a pair but never breaks off inside an escape.
    while (rtf.size() < bytes)
        rtf += japanese + russian;
    return rtf + "}";
}

void BM_ReadCodePageRtf(benchmark::State &state) {
    // This input isn't cached: it is built again each time the library calls the function, though
    // still outside the timed loop.
    const QByteArray rtf = codePageRtf(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(readRtf(rtf));
    state.SetBytesProcessed(state.iterations() * rtf.size());
}

void BM_WriteRtf(benchmark::State &state) {
    const Note &n = note(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(writeRtf(n.content));
    // The rate counts the RTF made from the same content when the note was built, not the size of
    // each iteration's result.
    state.SetBytesProcessed(state.iterations() * n.rtf.size());
    setNoteCounters(state, n);
}

// Both document benchmarks count the note's RTF bytes, so their rates compare directly.
void BM_InsertRtfIntoDocument(benchmark::State &state) {
    const Note &n = note(state.range(0));
    for (auto _ : state) {
        // A fresh document per iteration keeps the text from piling up; making and destroying it
        // is therefore part of the measured time.
        QTextDocument doc;
        QTextCursor cursor(&doc);
        insertRtf(cursor, n.rtf);
        benchmark::DoNotOptimize(doc.characterCount());
    }
    state.SetBytesProcessed(state.iterations() * n.rtf.size());
    setNoteCounters(state, n);
}

void BM_SetHtmlOfDocument(benchmark::State &state) {
    const Note &n = note(state.range(0));
    for (auto _ : state) {
        QTextDocument doc;
        doc.setHtml(n.html);
        benchmark::DoNotOptimize(doc.characterCount());
    }
    state.SetBytesProcessed(state.iterations() * n.rtf.size());
    setNoteCounters(state, n);
    state.counters["html_bytes"] = double(n.html.size());
}

void BM_RtfFromDocument(benchmark::State &state) {
    const Note &n = note(state.range(0));
    QTextDocument doc;
    QTextCursor cursor(&doc);
    // The document is filled once, before timing, because the export only reads it. The loop
    // measures the export alone.
    insertRtf(cursor, n.rtf);
    for (auto _ : state)
        benchmark::DoNotOptimize(rtfFromDocument(doc, 0, doc.characterCount()));
    state.SetBytesProcessed(state.iterations() * n.rtf.size());
    setNoteCounters(state, n);
}

// A note of what users bring in: every tenth paragraph a 4 KB PNG picture and a 2x2 table,
// the others list items (bullets and numbers by turns) with superscript, highlight and a
// right-to-left paragraph between them; about `bytes` bytes of RTF.
QByteArray richRtf(qsizetype bytes) {
    QByteArray png = "\x89PNG\r\n\x1a\n";
    // Only the leading signature is that of a PNG; the rest is filler up to 4096 bytes, the low
    // byte of seven times the position (position 40 gives 280 - 256 = 24). Code that decodes the
    // picture would need real image data here.
    while (png.size() < 4096)
        png += char(png.size() * 7);
    // Hex doubles the size, so one picture takes 8192 digits and makes up most of the bytes in
    // each group of ten paragraphs. The goal sizes are in twips: 64 pixels at 96 dpi are 64 * 15 =
    // 960.
    const QByteArray picture =
        "{\\pict\\pngblip\\picw64\\pich64\\picwgoal960\\pichgoal960\r\n" + png.toHex() + "}";
    // The colour table opens with an empty entry, the default colour at index 0, so \highlight1
    // below picks the yellow one.
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}"
                     "{\\colortbl;\\red255\\green255\\blue0;}\r\n";
    for (int i = 0; rtf.size() < bytes; ++i) {
        switch (i % 10) {
        case 0:
            rtf += "\\pard\\qc " + picture + "\\par\r\n";
            break;
        case 5:
            rtf += "\\pard\\rtlpar\\qr \\u1575?\\u1604?\\u1593?\\u1585?\\u1576?\\u1610?\\u1577? "
                   "note\\par\r\n";
            break;
        case 7:
            // Each row repeats its own cell edges. The last \pard drops \intbl, so the closing
            // paragraph lies outside the table.
            rtf += "\\trowd\\cellx2000\\cellx4000\\pard\\intbl a\\cell\\pard\\intbl b\\cell\\row"
                   "\\trowd\\cellx2000\\cellx4000\\pard\\intbl c\\cell\\pard\\intbl d\\cell\\row"
                   "\\pard\\par\r\n";
            break;
        default:
            // Of every ten steps, 1, 3 and 9 become bullets and 2, 4, 6 and 8 numbers; 5 and 7 are
            // taken above. The \pntext group holds the marker as plain text for readers that don't
            // know the \pn group after it.
            rtf += i % 2 ? "\\pard{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb\\'b7}}"
                         : "\\pard{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec{\\pntxta.}}";
            rtf += "\\fi-360\\li720 x{\\super 2} and a {\\highlight1 highlighted} word in item " +
                   QByteArray::number(i) + "\\par\r\n";
        }
    }
    return rtf + "}";
}

const QByteArray &richNote(qsizetype bytes) {
    static std::map<qsizetype, QByteArray> notes;
    auto it = notes.find(bytes);
    if (it == notes.end()) it = notes.emplace(bytes, richRtf(bytes)).first;
    return it->second;
}

// Pictures, lists and paragraph formats read, loaded into a document (the pictures are
// not decoded there) and written again.
void BM_ReadRichRtf(benchmark::State &state) {
    const QByteArray &rtf = richNote(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(readRtf(rtf));
    state.SetBytesProcessed(state.iterations() * rtf.size());
}

void BM_InsertRichRtfIntoDocument(benchmark::State &state) {
    const QByteArray &rtf = richNote(state.range(0));
    for (auto _ : state) {
        QTextDocument doc;
        QTextCursor cursor(&doc);
        insertRtf(cursor, rtf);
        benchmark::DoNotOptimize(doc.characterCount());
    }
    state.SetBytesProcessed(state.iterations() * rtf.size());
}

void BM_RichRtfFromDocument(benchmark::State &state) {
    const QByteArray &rtf = richNote(state.range(0));
    QTextDocument doc;
    QTextCursor cursor(&doc);
    insertRtf(cursor, rtf);
    for (auto _ : state)
        benchmark::DoNotOptimize(rtfFromDocument(doc, 0, doc.characterCount()));
    state.SetBytesProcessed(state.iterations() * rtf.size());
}

// A note of tables as word processors write them: after every three paragraphs a table of
// two rows and three cells with borders, one cell merged down the column and another
// holding a 2x2 table of its own (\itap2, \nestcell, {\*\nesttableprops}, {\nonesttables});
// about `bytes` bytes of RTF.
QByteArray tableRtf(qsizetype bytes) {
    // Cell properties apply to the next \cellx, so this string has to come before each cell edge.
    const QByteArray border = "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10"
                              "\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10";
    const QByteArray outer = "\\trowd\\trgaph108" + border + "\\clvmgf\\cellx2000" + border +
                             "\\cellx5000" + border + "\\cellx7000";
    // Repeats the edges of the first row so that the \clvmrg cell lines up with the \clvmgf cell
    // it continues.
    const QByteArray outer2 = "\\trowd\\trgaph108" + border + "\\clvmrg\\cellx2000" + border +
                              "\\cellx5000" + border + "\\cellx7000";
    // A nested row is described after its cells, unlike an outer row, whose \trowd comes first.
    // The \nonesttables group gives readers without nested tables a paragraph break instead. The
    // two inner cells end at 2800, within the 3000 of the middle outer cell (2000 to 5000).
    const QByteArray nestedRow = "{\\*\\nesttableprops\\trowd\\trgaph108" + border + "\\cellx1400" +
                                 border +
                                 "\\cellx2800\\nestrow}"
                                 "{\\nonesttables\\par}\r\n";
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\r\n";
    for (int i = 0; rtf.size() < bytes; ++i) {
        const QByteArray n = QByteArray::number(i);
        rtf += "\\pard Paragraph " + n + " before the table, with a {\\b bold} word\\par\r\n";
        // A table follows paragraphs 2, 5, 8 and so on.
        if (i % 3 != 2) continue;
        // \itap2 puts text in the inner table and \itap1 returns to the outer cell. In the second
        // row the first cell is empty but still needs its \cell, or the later cells would move one
        // column to the left.
        rtf += outer + "\\pard\\intbl tall " + n + "\\cell\\pard\\intbl\\itap2 a\\nestcell b" +
               "\\nestcell" + nestedRow + "\\pard\\intbl\\itap2 c\\nestcell d\\nestcell" +
               nestedRow + "\\pard\\intbl\\itap1 after the inner table\\cell\\pard\\intbl right " +
               n + "\\cell\\row\r\n" + outer2 + "\\pard\\intbl\\cell\\pard\\intbl below\\cell" +
               "\\pard\\intbl last\\cell\\row\r\n";
    }
    return rtf + "}";
}

const QByteArray &tableNote(qsizetype bytes) {
    static std::map<qsizetype, QByteArray> notes;
    auto it = notes.find(bytes);
    if (it == notes.end()) it = notes.emplace(bytes, tableRtf(bytes)).first;
    return it->second;
}

// Tables in tables: read, loaded into a document and written again.
void BM_ReadTableRtf(benchmark::State &state) {
    const QByteArray &rtf = tableNote(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(readRtf(rtf));
    state.SetBytesProcessed(state.iterations() * rtf.size());
}

void BM_InsertTableRtfIntoDocument(benchmark::State &state) {
    const QByteArray &rtf = tableNote(state.range(0));
    for (auto _ : state) {
        QTextDocument doc;
        QTextCursor cursor(&doc);
        insertRtf(cursor, rtf);
        benchmark::DoNotOptimize(doc.characterCount());
    }
    state.SetBytesProcessed(state.iterations() * rtf.size());
}

void BM_TableRtfFromDocument(benchmark::State &state) {
    const QByteArray &rtf = tableNote(state.range(0));
    QTextDocument doc;
    QTextCursor cursor(&doc);
    insertRtf(cursor, rtf);
    for (auto _ : state)
        benchmark::DoNotOptimize(rtfFromDocument(doc, 0, doc.characterCount()));
    state.SetBytesProcessed(state.iterations() * rtf.size());
}

// The sample writer pairs these by position with its file names, so a change of order or count has
// to be made there too.
constexpr qsizetype kSizes[] = {100 * 1024, 1024 * 1024, 10 * 1024 * 1024};

// Runs while the benchmarks are registered, before main, which the constexpr sizes allow. Each Arg
// becomes the state.range(0) of one benchmark.
void noteSizes(benchmark::internal::Benchmark *b) {
    for (qsizetype size : kSizes)
        b->Arg(size);
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_ReadRtf)->Apply(noteSizes);
BENCHMARK(BM_ReadCodePageRtf)->Apply(noteSizes);
BENCHMARK(BM_WriteRtf)->Apply(noteSizes);
BENCHMARK(BM_InsertRtfIntoDocument)->Apply(noteSizes);
BENCHMARK(BM_SetHtmlOfDocument)->Apply(noteSizes);
BENCHMARK(BM_RtfFromDocument)->Apply(noteSizes);
BENCHMARK(BM_ReadRichRtf)->Apply(noteSizes);
BENCHMARK(BM_InsertRichRtfIntoDocument)->Apply(noteSizes);
BENCHMARK(BM_RichRtfFromDocument)->Apply(noteSizes);
BENCHMARK(BM_ReadTableRtf)->Apply(noteSizes);
BENCHMARK(BM_InsertTableRtfIntoDocument)->Apply(noteSizes);
BENCHMARK(BM_TableRtfFromDocument)->Apply(noteSizes);

int writeSamples(const char *dir) {
    const char *names[] = {"note-100k.rtf", "note-1m.rtf", "note-10m.rtf"};
    QDir().mkpath(QString::fromLocal8Bit(dir));
    for (int i = 0; i < 3; ++i) {
        QFile f(QDir(QString::fromLocal8Bit(dir)).filePath(QString::fromLatin1(names[i])));
        // The note is generated only once the file is open. A directory that couldn't be made also
        // shows up here, as a failed open; files written before the failure stay.
        if (!f.open(QIODevice::WriteOnly) || f.write(note(kSizes[i]).rtf) < 0) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
            return 1;
        }
        std::printf("%s %lld\n", qPrintable(f.fileName()), static_cast<long long>(f.size()));
    }
    return 0;
}
} // namespace

int main(int argc, char **argv) {
    // Has to come before the library sees the arguments, since it would reject this flag as
    // unknown. Without a directory the flag falls through to that rejection.
    if (argc == 3 && std::strcmp(argv[1], "--write-samples") == 0) return writeSamples(argv[2]);
    // Qt picks its platform when the application object is made, so the variable must be set
    // before that. A value set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    // Anything the library didn't consume ends the program, so Qt's own options can't be given on
    // the command line.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // QTextDocument lays out with fonts, which need the GUI application.
    QGuiApplication app(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
