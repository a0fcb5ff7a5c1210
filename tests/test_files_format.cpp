// The note file as data: parseNoteFile names the first bad item, serializeNoteFile writes
// the worked example, and what parses writes and parses back the same. No window here.
#include "files/NoteFile.h"

#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vector>

namespace {
using I = NoteFileItem;

// The macro must be a string literal, as it is joined to "/notes/" at compile time. A file that
// can't be opened records a failure but does not stop the test: the caller then works on empty
// bytes.
QByteArray fixture(const char *name) {
    QFile f(QStringLiteral(STIKORA_TEST_DATA "/notes/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

const QByteArray kLines[] = {";Stikora Sticky Notepad 1.73",
                             "Shopping (17:30)",
                             "2505,1740,4095,2940,8454143,3",
                             "#FALSE#",
                             "#FALSE#",
                             "#TRUE#",
                             "#TRUE#,\"C:\\SOUNDS\\BELL.WAV\"",
                             "17:30",
                             "{\\rtf1 Milk\\par }"};

// The worked example with line `number` (1 to 9) replaced, or cut off before it when
// `text` is null.
QByteArray exampleWith(int number, const char *text) {
    QByteArray out;
    for (int i = 0; i < 9; ++i) {
        if (i + 1 == number && !text) break;
        out += (i + 1 == number ? QByteArray(text) : kLines[i]) + "\r\n";
    }
    return out;
}

// One broken file and the answer expected for it: the first item that can't be read, and the exact
// wording of the reason.
struct DamagedCase {
    const char *name;
    QByteArray bytes;
    I failed;
    const char *why;
};

const char *kEnds = "the file ends before it";
const char *kNumber = "not a whole number in the 32-bit range";
const char *kBoolean = "not a boolean";

// Built on each call rather than as a global, so the fixture files are read, and one that won't
// open is reported, inside the running test.
std::vector<DamagedCase> damagedCases() {
    return {
        {"empty", fixture("empty.not"), I::Header, kEnds},
        {"header only", fixture("header-only.not"), I::Caption, kEnds},
        {"geometry not a number", fixture("geometry-not-a-number.not"), I::Top, kNumber},
        {"geometry beyond 32 bits", fixture("geometry-beyond-32-bits.not"), I::Height, kNumber},
        {"note size 256", fixture("notesize-256.not"), I::NoteSize, "not a number from 0 to 255"},
        {"ends before the alarm time", fixture("ends-before-alarmtime.not"), I::AlarmTime, kEnds},
        {"ends inside the geometry", exampleWith(3, nullptr) + "2505,1740\r\n", I::Width, kEnds},
        {"colour with letters", exampleWith(3, "2505,1740,4095,2940,&HFFFF,3"), I::BackColor,
         kNumber},
        {"negative note size", exampleWith(3, "2505,1740,4095,2940,65535,-1"), I::NoteSize,
         "not a number from 0 to 255"},
        {"minimised not a boolean", exampleWith(4, "yes"), I::SizeMinimised, kBoolean},
        {"maximised missing", exampleWith(5, nullptr), I::SizeMaximised, kEnds},
        {"on top as a number", exampleWith(6, "-1"), I::OnTop, kBoolean},
        {"alarm not a boolean", exampleWith(7, "#MAYBE#,\"x.wav\""), I::AlarmOn, kBoolean},
        {"ends before the wave", exampleWith(7, nullptr) + "#TRUE#", I::AlarmWave, kEnds},
    };
}

TEST(ParseNoteFile, NamesTheFirstBadItemAndWhy) {
    for (const DamagedCase &c : damagedCases()) {
        SCOPED_TRACE(c.name);
        const NoteFileParse p = parseNoteFile(c.bytes);
        // Fatal, because the lines below dereference `failed`, which holds a value only when the
        // parse stopped early.
        ASSERT_FALSE(p.complete());
        // Compared by name, so that a mismatch prints the two items in words instead of enum
        // numbers.
        EXPECT_STREQ(noteFileItemName(*p.failed), noteFileItemName(c.failed));
        EXPECT_EQ(p.why, QLatin1String(c.why));
        // Stepping back by one enum value must give the item read just before, so the order of
        // NoteFileItem has to follow the order in the file. Header is excused, as nothing is read
        // ahead of it.
        EXPECT_TRUE(p.has(I(int(c.failed) - 1)) || c.failed == I::Header);
        EXPECT_FALSE(p.has(c.failed));
    }
}

TEST(ParseNoteFile, KeepsTheItemsReadBeforeTheBadOne) {
    const NoteFileParse p = parseNoteFile(fixture("ends-before-alarmtime.not"));
    ASSERT_EQ(p.failed, I::AlarmTime);
    EXPECT_EQ(p.record.caption, QStringLiteral("Shopping (17:30)"));
    EXPECT_EQ(p.record.height, 2940);
    EXPECT_EQ(p.record.backColor, 8454143u);
    EXPECT_TRUE(p.record.onTop);
    EXPECT_TRUE(p.record.alarmOn);
    EXPECT_EQ(p.record.alarmWave, QStringLiteral("C:\\SOUNDS\\BELL.WAV"));
}

TEST(ParseNoteFile, ReadsTheWorkedExampleAndWritesItBack) {
    const QByteArray bytes = fixture("shopping.not");
    const NoteFileParse p = parseNoteFile(bytes);
    // The streamed part is evaluated only when the assertion fails, which is exactly when `failed`
    // has a value to dereference.
    ASSERT_TRUE(p.complete()) << noteFileItemName(*p.failed);
    const NoteFileRecord &r = p.record;
    EXPECT_EQ(r.caption, QStringLiteral("Shopping (17:30)"));
    EXPECT_EQ(r.left, 2505);
    EXPECT_EQ(r.top, 1740);
    EXPECT_EQ(r.width, 4095);
    EXPECT_EQ(r.height, 2940);
    EXPECT_EQ(r.noteSize, 3);
    EXPECT_FALSE(r.sizeMinimised);
    EXPECT_FALSE(r.sizeMaximised);
    EXPECT_TRUE(r.onTop);
    EXPECT_EQ(r.alarmTime, QStringLiteral("17:30"));
    EXPECT_TRUE(r.body.startsWith("{\\rtf1"));
    EXPECT_TRUE(r.body.endsWith("\\par }\r\n\r\n")) << "the control's line end and the writer's";
    // The body keeps both of its closing line ends, so the bytes match only if the writer neither
    // adds another nor drops one.
    EXPECT_EQ(serializeNoteFile(r), bytes);
}

TEST(ParseNoteFile, WordsAsBooleansReadNoWaveAndCommasEndAnAlarmTime) {
    const NoteFileParse words = parseNoteFile(fixture("words-and-commas.not"));
    ASSERT_TRUE(words.complete());
    EXPECT_EQ(words.record.left, 2506) << "2505.5 rounds to the even 2506";
    // No wave at all is nullopt, which differs from the empty string that a written "" reads back
    // as.
    EXPECT_EQ(words.record.alarmWave, std::nullopt);
    EXPECT_EQ(words.record.alarmTime, QStringLiteral("07:30"));

    // The comma ends the alarm time after "17", which is filled up with three spaces to the five
    // characters of "17:30". What follows the comma is not lost: "30" and its line end become the
    // start of the body.
    const NoteFileParse comma = parseNoteFile(exampleWith(8, "17,30"));
    ASSERT_TRUE(comma.complete());
    EXPECT_EQ(comma.record.alarmTime, QStringLiteral("17   "));
    EXPECT_TRUE(comma.record.body.startsWith("30\r\n{\\rtf1"));
}

TEST(NoteFileText, EveryCaptionAndWavePathReadsBackAndCodePageTextIsWrittenAsBefore) {
    const QByteArray mark = kUtf8Mark;
    struct Case {
        const char *name;
        QString caption, wave;
        // Lines 2 and 7 as written; "utf8" stands for the mark and the text in UTF-8.
        QByteArray line2, line7;
    };
    // Text that fits Windows-1252 is written in it, and other text as the mark followed by UTF-8.
    // Caption and wave are decided separately, so one file can hold both forms. A caption that
    // itself begins with the mark's characters needs the real mark in front, or reading would
    // strip them. The euro sign's literal is split because "\x805" would be taken as one hex
    // escape.
    const Case cases[] = {
        {"Latin-1 as before", "Café crème (17:30)", "C:\\Sons\\Clé, été.wav",
         "Caf\xe9 cr\xe8me (17:30)", "#TRUE#,\"C:\\Sons\\Cl\xe9, \xe9t\xe9.wav\""},
        {"Windows-1252 as before", "€5 – “Mark”", "",
         "\x80"
         "5 \x96 \x93Mark\x94",
         "#TRUE#,\"\""},
        {"Cyrillic", "Купить молоко", "/home/анна/Музыка/bell.wav", "utf8", "utf8"},
        {"Greek", "Γάλα (09:05)", "/home/u/ήχοι/κουδούνι.wav", "utf8", "utf8"},
        {"CJK", "牛乳を買う", "/home/u/音楽/ベル.wav", "utf8", "utf8"},
        {"emoji", "Milk 🥛", "/home/u/🔔.wav", "utf8", "utf8"},
        {"Latin-1 and Cyrillic in one", "Café Пушкин", "/home/u/été.wav", "utf8",
         "#TRUE#,\"/home/u/\xe9t\xe9.wav\""},
        {"a caption like the mark", "ï»¿ begins like the mark", "", "utf8", "#TRUE#,\"\""},
        {"a mark of its own", QStringLiteral("\uFEFFzero width"), QStringLiteral("\uFEFF"), "utf8",
         "utf8"},
        {"double quotes", "Say \"hi\"", "/home/u/say \"hi\", twice.wav", "Say \"hi\"",
         "#TRUE#,\"/home/u/say \"\"hi\"\", twice.wav\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const NoteFileParse example = parseNoteFile(fixture("shopping.not"));
        // Starts from a complete record, so the final comparison also shows that a changed caption
        // or wave leaves the other items alone.
        NoteFileRecord r = example.record;
        r.caption = c.caption;
        r.alarmWave = c.wave;
        const QByteArray bytes = serializeNoteFile(r);
        const QList<QByteArray> lines = bytes.split('\n');
        const QByteArray line2 = c.line2 == "utf8" ? mark + c.caption.toUtf8() : c.line2;
        EXPECT_EQ(lines[1], line2 + '\r');
        // The mark goes inside the quotes, directly before the path, so the boolean and the comma
        // stay readable without knowing about UTF-8.
        const QByteArray line7 =
            c.line7 == "utf8" ? "#TRUE#,\"" + mark + c.wave.toUtf8() + '"' : c.line7;
        EXPECT_EQ(lines[6], line7 + '\r');
        // Lines 1 to 8 keep their shape for every reader: the body starts on line 9.
        EXPECT_EQ(lines[8], "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}"
                            "{\\f1\\froman\\fcharset2 Symbol;}{\\f2\\fswiss MS Sans Serif;}}\r");
        const NoteFileParse back = parseNoteFile(bytes);
        ASSERT_TRUE(back.complete()) << noteFileItemName(*back.failed);
        EXPECT_EQ(back.record, r);
    }
}

// Caption and wave each live on one line, so a break written as it stands would push every later
// item down a line. A CR LF pair counts as one break: "home\r\nsoon" becomes "home soon" with a
// single space.
TEST(NoteFileText, LineBreaksInACaptionBecomeSpacesAndTheFileReadsBack) {
    NoteFileRecord r = parseNoteFile(fixture("shopping.not")).record;
    r.caption = "Call\nhome\r\nsoon\rplease";
    r.alarmWave = "/tmp/a\nb.wav";
    const NoteFileParse back = parseNoteFile(serializeNoteFile(r));
    ASSERT_TRUE(back.complete()) << noteFileItemName(*back.failed);
    EXPECT_EQ(back.record.caption, "Call home soon please");
    EXPECT_EQ(back.record.alarmWave, "/tmp/a b.wav");
    EXPECT_EQ(back.record.body, r.body);
}

TEST(NoteFileText, AMarkBeforeWhatIsNoUtf8IsCodePageText) {
    // The byte E9 opens a three-byte UTF-8 sequence, but the "t" after it can't continue one. The
    // mark alone therefore doesn't decide: all six bytes are read as code page text, the first
    // three as visible characters.
    const NoteFileParse p = parseNoteFile(exampleWith(2, "\xEF\xBB\xBF\xE9t\xE9"));
    ASSERT_TRUE(p.complete());
    EXPECT_EQ(p.record.caption, "ï»¿été");
}

TEST(SerializeNoteFile, WholeNumbersInFullAndFractionsWithSevenDigits) {
    NoteFileRecord r;
    // Seven digits would give 2147484000, which is above the 32-bit maximum of 2147483647, and the
    // reader would refuse it.
    r.left = 2147483520; // a float the reader takes back only when written in full
    r.top = -32768;
    // Seven significant digits make this 1234.568, and the reader rounds that to the whole number
    // 1235.
    r.width = 1234.5678;
    r.height = 0;
    const NoteFileParse back = parseNoteFile(serializeNoteFile(r));
    EXPECT_TRUE(serializeNoteFile(r).contains("\r\n2147483520,-32768,1234.568,0,0,0\r\n"));
    ASSERT_TRUE(back.complete()) << noteFileItemName(*back.failed);
    EXPECT_EQ(back.record.left, 2147483520);
    EXPECT_EQ(back.record.width, 1235);
    EXPECT_EQ(back.record.alarmWave, QString()) << "a record without a wave writes \"\"";
}
} // namespace

// --- Reading from disk within bounds ---------------------------------------------------------

namespace {
// Gives each test a folder of its own, which QTemporaryDir removes with its contents when the test
// ends.
class ReadNoteFile : public ::testing::Test {
  protected:
    QString path(const char *name) const { return temp.path() + u'/' + QLatin1String(name); }
    void put(const char *name, const QByteArray &bytes) {
        QFile f(path(name));
        // A fatal failure here leaves only this helper, not the test that called it.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QTemporaryDir temp;
};
} // namespace

// Lines 1 to 8 come from a bounded head and the text from the rest: wherever the head ends,
// even between a CR and its LF, the note reads as the whole file does, or is refused.
TEST_F(ReadNoteFile, ReadsAsTheWholeFileWhereverTheHeadEnds) {
    for (const QByteArray &bytes : {exampleWith(0, nullptr), fixture("shopping.not"),
                                    exampleWith(9, "") /* ends right after line 8 */}) {
        put("n.not", bytes);
        const NoteFileParse whole = parseNoteFile(bytes);
        ASSERT_TRUE(whole.complete());
        const qsizetype bodyStart = bytes.size() - whole.record.body.size();
        // Goes one past the file's size, to cover a head longer than the file.
        for (qint64 head = 1; head <= bytes.size() + 1; ++head) {
            SCOPED_TRACE(head);
            const NoteFileParse read = readNoteFile(path("n.not"), {head, 1 << 20});
            // The head must reach at least one byte into the body, or hold the whole file. For the
            // 160-byte first sample, heads of 1 to 141 are refused and 142 to 161 are read.
            const bool fits = head > bodyStart || head >= bytes.size();
            EXPECT_EQ(read.complete(), fits) << read.why.toStdString();
            if (read.complete()) EXPECT_EQ(read.record, whole.record);
        }
    }
}

// These files would hang or flood a plain read: opening a FIFO with no writer blocks, and
// /dev/zero never ends.
TEST_F(ReadNoteFile, RefusesWhatIsNoFileOrBeyondItsBounds) {
    ::mkfifo(QFile::encodeName(path("fifo.not")).constData(), 0600);
    QDir().mkpath(path("folder.not"));
    QFile::link("/dev/zero", path("zero.not"));
    {
        QFile sparse(path("sparse.not"));
        ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
        // Extending an empty file sets its size without writing 3 GiB of data. The shift is done
        // in 64 bits because the result doesn't fit an int.
        ASSERT_TRUE(sparse.resize(qint64(3) << 30));
    }
    put("long-caption.not", exampleWith(2, QByteArray(2 << 20, 'c')));
    put("big-text.not", exampleWith(9, QByteArray(5000, 'x')));
    struct Case {
        const char *file;
        NoteFileLimits limits;
        const char *why;
    };
    const Case cases[] = {
        {"fifo.not", {}, "not an ordinary file"},
        {"folder.not", {}, "a folder"},
        {"zero.not", {}, "not an ordinary file"},
        {"sparse.not", {}, "larger than 269484032 bytes"},
        {"long-caption.not", {}, "lines 1 to 8 are longer than 1048576 bytes"},
        {"big-text.not", {1 << 20, 4096}, "its text is larger than 4096 bytes"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const NoteFileParse read = readNoteFile(path(c.file), c.limits);
        // A refusal is reported as a failure of the very first item, so no part of the record
        // counts as read.
        EXPECT_EQ(read.failed, I::Header);
        EXPECT_TRUE(read.why.contains(QLatin1String(c.why))) << read.why.toStdString();
    }
}
