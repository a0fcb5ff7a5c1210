// The registry layer over its store file, and the registry helpers on top of it.
#include "HostileSupport.h"
#include "TestSupport.h"

#include "platform/io/ExistingFile.h"
#include "platform/io/SafeFile.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryStore.h"
#include "shell/RegistryAccess.h"

#include <QDir>
#include <QLockFile>
#include <QTemporaryDir>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace {
// These tests drive a Windows-style registry kept in one text file, from the helpers that read and
// write typed values, through the handle-based calls, down to the parser and serializer. Each
// fixture test gets its own temporary folder, and the constructor points the process-wide store
// path into it before the body runs. Values go in through the helpers or putRaw and are checked
// through GetRegValue, as raw bytes, or in the file itself. Calling setRegistryStorePath again
// drops what was read, so the next access has to come from disk. The later tests put damaged,
// oversized, locked or unwritable stores in place and check that the data survives or is set
// aside.
class RegistryTest : public ::testing::Test {
  protected:
    RegistryTest() { setRegistryStorePath(storePath()); }
    QString storePath() const { return temp.path() + QStringLiteral("/Quorvix/registry.txt"); }

    // Writes a raw value of any type, as another program might have.
    void putRaw(const char *sub, const char *name, uint32_t type, const QByteArray &data) {
        uint32_t key = 0, how = 0;
        // Creating a key that exists already just opens it, so several values can be put under one
        // key by calling this again. A failed ASSERT leaves only this helper, not the test that
        // called it.
        ASSERT_EQ(Registry::RegCreateKeyExA(HKEY_CURRENT_USER, sub, 0, nullptr, 0, 0x3F, nullptr,
                                            &key, &how),
                  0);
        // The length comes from the byte array, so NULs inside the data and a missing NUL at its
        // end both reach the store unchanged.
        ASSERT_EQ(Registry::RegSetValueExA(key, name, 0, type,
                                           reinterpret_cast<const uint8_t *>(data.constData()),
                                           uint32_t(data.size())),
                  0);
        Registry::RegCloseKey(key);
    }
    QByteArray rawData(const char *sub, const char *name) {
        uint32_t key = 0;
        // The status is not looked at: a missing key leaves the handle 0, and the query below then
        // fails and gives the "-" result.
        Registry::RegOpenKeyExA(HKEY_CURRENT_USER, sub, 0, KEY_QUERY_VALUE, &key);
        uint8_t buffer[256];
        uint32_t size = sizeof buffer, type = 0;
        const int32_t status = Registry::RegQueryValueExA(key, name, nullptr, &type, buffer, &size);
        Registry::RegCloseKey(key);
        // "-" stands for every failure, which includes a value longer than the 256-byte buffer, so
        // use this only for short values that are not themselves "-".
        return status == 0 ? QByteArray(reinterpret_cast<char *>(buffer), size) : QByteArray("-");
    }
    TestSeams seams;
    QTemporaryDir temp;
};

// A store holding one key `depth` names below HKEY_CURRENT_USER, each name `name`.
QByteArray deepStore(int depth, const QByteArray &name) {
    // Nothing is checked here, so the result may lie beyond the parser's bounds on purpose. Depth
    // 2 with the name "k" gives the key line [HKEY_CURRENT_USER\k\k].
    QByteArray path = "HKEY_CURRENT_USER";
    for (int i = 0; i < depth; ++i)
        path += '\\' + name;
    return "Quorvix registry 1\n[" + path + "]\nend\n";
}

const QString kRunOnce = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce");

// Turns a result into text that shows its type as well as its value, so that the number 7 ("int
// 7") and the text "7" cannot be confused. Stored NULs become visible: "hi" with its NUL shows as
// text "hi<NUL>".
QString show(const RegReadResult &r) {
    if (std::holds_alternative<std::monostate>(r)) return QStringLiteral("nothing");
    if (const int32_t *n = std::get_if<int32_t>(&r)) return QStringLiteral("int %1").arg(*n);
    QString t = std::get<QString>(r);
    return QStringLiteral("text \"%1\"").arg(t.replace(QChar(0), QStringLiteral("<NUL>")));
}
} // namespace

// Fills one key with a value of each kind, then reads them through a table of cases, and last
// compares the raw bytes and the file's own text.
TEST_F(RegistryTest, HelpersReadBackWhatTheStoreHolds) {
    const QString key = QStringLiteral("Software\\Quorvix\\Test");
    CreateRegKey(HKEY_CURRENT_USER, key);
    SetRegValue(HKEY_CURRENT_USER, key, QStringLiteral("abc"), QStringLiteral("abc"), REG_SZ);
    SetRegValue(HKEY_CURRENT_USER, key, QStringLiteral("empty"), QString(), REG_SZ);
    SetRegValue(HKEY_CURRENT_USER, key, QStringLiteral("count"), int32_t(-42), REG_DWORD);
    // The type argument decides the form, not the C++ type: a number written as REG_SZ becomes the
    // digit 7 and a NUL.
    SetRegValue(HKEY_CURRENT_USER, key, QStringLiteral("numtext"), int32_t(7), REG_SZ);
    // The name is written with a capital letter and looked up below with a small one, so ignoring
    // case has to work beyond ASCII.
    SetRegValue(HKEY_CURRENT_USER, key, QStringLiteral("Заметки"), QStringLiteral("5 € Łódź 買"),
                REG_SZ);
    // Seven bytes are the six characters of %HOME% and the closing NUL.
    putRaw("Software\\Quorvix\\Test", "expand", REG_EXPAND_SZ, QByteArray("%HOME%\0", 7));
    putRaw("Software\\Quorvix\\Test", "binary", REG_BINARY, QByteArray("\x01\x02", 2));

    struct Case {
        const char *what;
        QString subKey, name;
        QString expected;
        // True only where nothing was read. A stored empty text still holds its NUL, so it does
        // not equal the empty text, and callers can tell it from a missing value.
        bool equalsEmpty;
    };
    const Case cases[] = {
        {"a text keeps its NUL", key, "abc", "text \"abc<NUL>\"", false},
        {"an empty text is one NUL", key, "empty", "text \"<NUL>\"", false},
        {"a number", key, "count", "int -42", false},
        {"a number written as text", key, "numtext", "text \"7<NUL>\"", false},
        {"any character", key, "заметки", "text \"5 € Łódź 買<NUL>\"", false},
        {"a missing value", key, "none", "nothing", true},
        {"a missing key", key + "\\Missing", "abc", "nothing", true},
        {"REG_EXPAND_SZ is not read", key, "expand", "nothing", true},
        {"REG_BINARY is not read", key, "binary", "nothing", true},
        {"names ignore case", "SOFTWARE\\quorvix\\TEST", "ABC", "text \"abc<NUL>\"", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const RegReadResult r = GetRegValue(HKEY_CURRENT_USER, c.subKey, c.name);
        EXPECT_EQ(show(r), c.expected);
        EXPECT_EQ(equalsEmptyText(r), c.equalsEmpty);
    }

    // Writing "abc" stores four bytes: the letters and a NUL; a number four bytes.
    EXPECT_EQ(rawData("Software\\Quorvix\\Test", "abc"), QByteArray("abc\0", 4));
    // -42 is 0xFFFFFFD6 as 32 bits, and it is stored with the lowest byte first.
    EXPECT_EQ(rawData("Software\\Quorvix\\Test", "count"), QByteArray("\xd6\xff\xff\xff", 4));
    // Texts are UTF-8 bytes, and the store file shows them as they are.
    EXPECT_EQ(rawData("Software\\Quorvix\\Test", QString("Заметки").toUtf8().constData()),
              QString("5 € Łódź 買").toUtf8() + '\0');
    EXPECT_TRUE(readFileBytes(storePath()).contains("\"Заметки\"=sz:\"5 € Łódź 買\\0\""));
}

TEST_F(RegistryTest, ReadRegValueStatusAndUntouchedResult) {
    putRaw("Software\\T", "binary", REG_BINARY, "xy");
    putRaw("Software\\T", "text", REG_SZ, QByteArray("hi\0", 3));
    uint32_t key = 0;
    ASSERT_EQ(Registry::RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\T", 0, 0x3F, &key), 0);
    // A known value set beforehand shows whether a failed read touches the result; it must still
    // be 5 after both failures below.
    RegReadResult r = int32_t(5);
    // A value that exists with a type the helper does not read gives -1, which keeps it apart from
    // a missing value's kRegNotFound.
    EXPECT_EQ(ReadRegValue(key, QStringLiteral("binary"), r), -1);
    EXPECT_EQ(show(r), "int 5");
    EXPECT_EQ(ReadRegValue(key, QStringLiteral("none"), r), kRegNotFound);
    EXPECT_EQ(show(r), "int 5");
    EXPECT_EQ(ReadRegValue(key, QStringLiteral("text"), r), 0);
    EXPECT_EQ(show(r), "text \"hi<NUL>\"");
    EXPECT_EQ(ReadRegValue(0, QStringLiteral("text"), r), kRegInvalidHandle);
    // Other types are written as nothing, with status 0.
    EXPECT_EQ(WriteRegValue(key, QStringLiteral("x"), int32_t(REG_BINARY), QStringLiteral("y")), 0);
    EXPECT_EQ(rawData("Software\\T", "x"), "-");
    Registry::RegCloseKey(key);
}

TEST_F(RegistryTest, SetRegValueNeedsTheKeyAndCreateKeepsValues) {
    // SetRegValue does not create the key it writes to. Callers have to call CreateRegKey first,
    // or the value is dropped.
    SetRegValue(HKEY_CURRENT_USER, QStringLiteral("Software\\Nowhere"), QStringLiteral("v"),
                QStringLiteral("x"), REG_SZ);
    uint32_t key = 0;
    EXPECT_EQ(Registry::RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Nowhere", 0, 0x3F, &key),
              kRegNotFound);
    EXPECT_EQ(key, 0u);
    // Neither the failed write nor the failed open may create the store file.
    EXPECT_FALSE(QFileInfo::exists(storePath())) << "nothing was written";

    CreateRegKey(HKEY_CURRENT_USER, QStringLiteral("Software\\A\\B"));
    // An empty name is the key's default value, which the store file writes as @ without quotes.
    SetRegValue(HKEY_CURRENT_USER, QStringLiteral("Software\\A\\B"), QString(), QStringLiteral("d"),
                REG_SZ);
    // Creating the same key again in another case must find the existing one and leave its value
    // alone, rather than add a second key or empty the first.
    CreateRegKey(HKEY_CURRENT_USER, QStringLiteral("software\\a\\b"));
    EXPECT_EQ(show(GetRegValue(HKEY_CURRENT_USER, QStringLiteral("Software\\A\\B"), QString())),
              "text \"d<NUL>\"");
    // The parents came into being with it, and the store keeps the case written first.
    EXPECT_EQ(Registry::RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\A", 0, 0x3F, &key), 0);
    Registry::RegCloseKey(key);
    EXPECT_TRUE(readFileBytes(storePath())
                    .contains("[HKEY_CURRENT_USER\\Software\\A\\B]\n@=sz:\"d\\0\"\n"));
}

TEST_F(RegistryTest, StatusCodesOfTheCalls) {
    putRaw("Software\\S", "long", REG_SZ, QByteArray("0123456789\0", 11));
    uint32_t key = 0, type = 0, size = 0;
    ASSERT_EQ(Registry::RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\S", 0, KEY_QUERY_VALUE, &key),
              0);
    // Without a buffer the call succeeds and reports only the type and the size needed, here ten
    // digits and a NUL.
    EXPECT_EQ(Registry::RegQueryValueExA(key, "long", nullptr, &type, nullptr, &size), 0);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(size, 11u);
    uint8_t small[4];
    size = sizeof small;
    // A buffer that is too small gives kRegMoreData and, in place of the 4 passed in, the full
    // size of 11, so a caller can make room and ask again.
    EXPECT_EQ(Registry::RegQueryValueExA(key, "long", nullptr, &type, small, &size), kRegMoreData);
    EXPECT_EQ(size, 11u);
    // A key opened for reading only may not be changed.
    EXPECT_EQ(Registry::RegSetValueExA(key, "v", 0, REG_SZ, small, 1), kRegAccessDenied);
    EXPECT_EQ(Registry::RegCloseKey(key), 0);
    // A closed handle is dead for closing as well as for querying; the second close must report it
    // instead of succeeding quietly.
    EXPECT_EQ(Registry::RegCloseKey(key), kRegInvalidHandle);
    EXPECT_EQ(Registry::RegQueryValueExA(key, "long", nullptr, &type, nullptr, &size),
              kRegInvalidHandle);
    // A handle that is neither an opened key nor a root the store knows is refused before the path
    // matters.
    EXPECT_EQ(Registry::RegOpenKeyExA(0x80000005u, "x", 0, 0x3F, &key), kRegInvalidHandle);
    // The path is a, two backslashes, b: the empty name between them makes it a bad path rather
    // than a key that was not found.
    EXPECT_EQ(Registry::RegOpenKeyExA(HKEY_CURRENT_USER, "a\\\\b", 0, 0x3F, &key), kRegBadPathName);
}

TEST_F(RegistryTest, ChangesByAnotherProcessAreSeen) {
    CreateRegKey(HKEY_CURRENT_USER, QStringLiteral("Software\\P"));
    SetRegValue(HKEY_CURRENT_USER, QStringLiteral("Software\\P"), QStringLiteral("v"),
                QStringLiteral("one"), REG_SZ);
    // This read also makes sure that the store has been loaded before the file changes behind its
    // back.
    EXPECT_EQ(show(GetRegValue(HKEY_CURRENT_USER, QStringLiteral("Software\\P"), "v")),
              "text \"one<NUL>\"");
    // Another process replaces the file (same size, new contents).
    QByteArray bytes = readFileBytes(storePath());
    // The new text is as long as the old, so a check of the file's size alone would miss the
    // change. The store path is deliberately not set again here, as that would force a reload.
    bytes.replace("one", "two");
    ASSERT_TRUE(writeFileAtomically(storePath(), bytes, nullptr));
    EXPECT_EQ(show(GetRegValue(HKEY_CURRENT_USER, QStringLiteral("Software\\P"), "v")),
              "text \"two<NUL>\"");
}

TEST_F(RegistryTest, DamagedStoreIsSetAsideAndStartedAfresh) {
    CreateRegKey(HKEY_CURRENT_USER, QStringLiteral("Software\\D"));
    SetRegValue(HKEY_CURRENT_USER, QStringLiteral("Software\\D"), QStringLiteral("v"),
                QStringLiteral("kept"), REG_SZ);
    const QByteArray whole = readFileBytes(storePath());
    // Half a file has lost its end line, as after a write that was cut short.
    writeFileBytes(storePath(), whole.left(whole.size() / 2));
    setRegistryStorePath(storePath()); // forget what was read

    EXPECT_TRUE(
        equalsEmptyText(GetRegValue(HKEY_CURRENT_USER, QStringLiteral("Software\\D"), "v")));
    const QStringList aside =
        QDir(temp.path() + "/Quorvix").entryList({"registry.txt.damaged-*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    // The damaged bytes are kept whole under the new name, so what can still be read in them is
    // not lost.
    EXPECT_EQ(readFileBytes(temp.path() + "/Quorvix/" + aside[0]), whole.left(whole.size() / 2));
    // The fresh store has no such key yet, so this write does nothing; only after CreateRegKey
    // does the next one stick.
    SetRegValue(HKEY_CURRENT_USER, QStringLiteral("Software\\D"), "v", QStringLiteral("x"), REG_SZ);
    CreateRegKey(HKEY_CURRENT_USER, QStringLiteral("Software\\D"));
    SetRegValue(HKEY_CURRENT_USER, QStringLiteral("Software\\D"), "v", QStringLiteral("new"),
                REG_SZ);
    EXPECT_EQ(show(GetRegValue(HKEY_CURRENT_USER, QStringLiteral("Software\\D"), "v")),
              "text \"new<NUL>\"");
}

TEST(RegistryStoreFormat, WritesAndReadsBackEveryByte) {
    RegistryStore store;
    RegistryKey &k = store.createKey(QStringLiteral("HKEY_CURRENT_USER\\Software\\100% [x]"));
    QByteArray all;
    // The counter is an int because a byte would wrap from 255 to 0 and the loop would not end.
    for (int b = 0; b < 256; ++b)
        all += char(b);
    k.setValue(QString(), 1, all);
    k.setValue(QStringLiteral("Quote \" and \\"), 4, QByteArray("\x2a\0\0\0", 4));
    // Two bytes do not fill a dword, so the type and the data must both survive without being
    // padded to four bytes or cut.
    k.setValue(QStringLiteral("odd dword"), 4, QByteArray("\x01\x02", 2));
    k.setValue(QStringLiteral("blob"), 3, all);
    k.setValue(QStringLiteral("empty"), 7, QByteArray());
    const QByteArray bytes = serializeRegistryStore(store);
    QString error;
    const std::optional<RegistryStore> back = parseRegistryStore(bytes, &error);
    ASSERT_TRUE(back) << error.toStdString();
    // Comparing the second serialization with the first covers names, types, data and order in one
    // go.
    EXPECT_EQ(serializeRegistryStore(*back), bytes);
    // The lookup ignores case, while the path that comes back keeps the case it was created with.
    const RegistryKey *b = back->key(u"hkey_current_user\\SOFTWARE\\100% [X]");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->path, QStringLiteral("HKEY_CURRENT_USER\\Software\\100% [x]"));
    // Values keep the order in which they were set, which the indexes below rely on: 0 is the
    // default value, 2 the odd dword and 3 the blob.
    ASSERT_EQ(b->values.size(), 5u);
    EXPECT_EQ(b->values[0].data, all);
    EXPECT_EQ(b->values[3].data, all);
    EXPECT_EQ(b->values[2].type, 4u);
    EXPECT_EQ(b->values[2].data.size(), 2);
    EXPECT_TRUE(bytes.contains("\"Quote \\\" and \\\\\"=dword:0000002a\n"));

    // A store written when texts were Windows-1252 reads its Latin-1 letters the same.
    const std::optional<RegistryStore> old = parseRegistryStore(
        "Quorvix registry 1\n[HKEY_CURRENT_USER\\Caf\xc3\xa9%25]\n@=sz:\"\xc3\xa9\\0\"\nend\n");
    ASSERT_TRUE(old);
    // The file's %25 reads as a plain percent sign, so the key is found under Café%.
    const RegistryKey *cafe = old->key(u"HKEY_CURRENT_USER\\Café%");
    ASSERT_TRUE(cafe);
    EXPECT_EQ(QString::fromUtf8(cafe->values[0].data), QString("é") + QChar(0));
}

TEST(RegistryStoreFormat, DamageIsReportedWithItsLine) {
    const QByteArray good = "Quorvix registry 1\n[HKEY_CURRENT_USER\\A]\n@=sz:\"x\\0\"\nend\n";
    ASSERT_TRUE(parseRegistryStore(good));
    // A path of 512 names is the deepest allowed; the case with 513 below fails by one name. The
    // size case likewise is one byte over its bound.
    ASSERT_TRUE(parseRegistryStore(deepStore(512, "k")));
    struct Case {
        const char *what;
        QByteArray bytes;
        const char *error;
    };
    const Case cases[] = {
        {"empty file", "", "line 1: not a registry store"},
        {"cut in a key line", good.left(30), "line 2: a key line without its ']'"},
        {"cut in a text", good.left(48), "line 3: a text is not closed"},
        {"cut before the end line", good.left(good.size() - 4), "the end line is missing"},
        {"unknown root", "Quorvix registry 1\n[HKEY_USERS\\A]\nend\n", "line 2: not a key path"},
        {"empty key name", "Quorvix registry 1\n[HKEY_CURRENT_USER\\\\A]\nend\n",
         "line 2: not a key path"},
        {"value before a key", "Quorvix registry 1\n@=sz:\"\"\nend\n",
         "line 2: a value before any key"},
        {"bad escape", "Quorvix registry 1\n[HKEY_CURRENT_USER]\n@=sz:\"\\q\"\nend\n",
         "line 3: an unknown escape"},
        {"short dword", "Quorvix registry 1\n[HKEY_CURRENT_USER]\n@=dword:12\nend\n",
         "line 3: a dword needs 8"},
        {"twice", "Quorvix registry 1\n[HKEY_CURRENT_USER]\n\"a\"=sz:\"\"\n\"A\"=sz:\"\"\nend\n",
         "line 4: a value listed twice"},
        {"not UTF-8", "Quorvix registry 1\n[HKEY_CURRENT_USER\\\xff]\nend\n", "not UTF-8"},
        {"after the end", good + "[HKEY_CURRENT_USER\\B]\n", "line 5: text after the end line"},
        {"deeper than the bound", deepStore(513, "k"), "line 2: a key path deeper than 512 names"},
        // 131 KB whose 512 keys would be written with 33 million characters of paths.
        {"deep and wide", deepStore(512, QByteArray(255, 'k')),
         "line 2: its keys would be written larger"},
        {"too large", QByteArray(4 * 1024 * 1024 + 1, ';'), "larger than 4194304 bytes"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        EXPECT_FALSE(parseRegistryStore(c.bytes, &error));
        // Only a part of the message is compared, so its wording around that part may change, but
        // the line number and the reason must stay.
        EXPECT_TRUE(error.contains(QLatin1String(c.error))) << error.toStdString();
    }
}

// --- A hostile store -----------------------------------------------------------------------

namespace {
QStringList setAside(const QString &folder) {
    // QDir::System is needed for the FIFO and the device link, which a listing of plain files and
    // folders would leave out.
    return QDir(folder).entryList({"registry.txt.damaged-*"},
                                  QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
}
} // namespace

// What is no store file, or one beyond the bounds, is set aside with a message at once: a
// FIFO never blocks, a device is never read to its end, and a fresh store starts.
TEST_F(RegistryTest, StoreThatIsNoFileOrBeyondItsBoundsIsSetAside) {
    const QString folder = temp.path() + "/Quorvix";
    struct Case {
        const char *what;
        // Puts the unsuitable thing at the store's path; it runs after the folder has been emptied
        // and made anew.
        std::function<void(const QString &)> make;
        const char *why;
    };
    const Case cases[] = {
        {"a FIFO", [](const QString &p) { ::mkfifo(QFile::encodeName(p).constData(), 0600); },
         "not an ordinary file"},
        {"a folder", [](const QString &p) { QDir().mkpath(p); }, "not an ordinary file"},
        {"a link to /dev/zero", [](const QString &p) { QFile::link("/dev/zero", p); },
         "not an ordinary file"},
        {"a sparse 5 MB file",
         [](const QString &p) {
             QFile f(p);
             f.open(QIODevice::WriteOnly);
             // 5 << 20 is 5,242,880 bytes, over the bound of 4,194,304, yet the file takes almost
             // no disk space because nothing is written into it.
             f.resize(5 << 20);
         },
         "larger than 4194304 bytes"},
        {"10,000 names deep", [](const QString &p) { writeFileBytes(p, deepStore(10000, "k")); },
         "deeper than 512 names"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, files set aside by earlier cases would be counted again and the check for
        // exactly one would fail.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        c.make(storePath());
        setRegistryStorePath(storePath()); // forget what was read
        // The capture has to start before the read, since the message is printed when the store is
        // first loaded.
        testing::internal::CaptureStderr();
        // The lambda holds a share of the result, so the result stays valid even if the read
        // outlasts this scope.
        auto value = std::make_shared<RegReadResult>();
        ASSERT_TRUE(endsWithin(10000, [value] {
            *value = GetRegValue(HKEY_CURRENT_USER, QStringLiteral("Software"), "v");
        }));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(equalsEmptyText(*value));
        EXPECT_NE(err.find("is damaged ("), std::string::npos) << err;
        EXPECT_NE(err.find(c.why), std::string::npos) << err;
        EXPECT_EQ(setAside(folder).size(), 1u);
        CreateRegKey(HKEY_CURRENT_USER, QStringLiteral("Software\\Fresh"));
        EXPECT_TRUE(readRegularFile(storePath(), 1 << 20)) << "a fresh store file";
    }
}

TEST_F(RegistryTest, KeysDeeperThanTheBoundAreNeitherMadeNorWritten) {
    // "Software" and 511 further names make exactly 512, the deepest path allowed; the name added
    // after the first call makes 513.
    QByteArray deep = "Software";
    for (int i = 0; i < 511; ++i)
        deep += "\\k";
    uint32_t key = 0, how = 0;
    EXPECT_EQ(Registry::RegCreateKeyExA(HKEY_CURRENT_USER, deep.constData(), 0, nullptr, 0, 0x3F,
                                        nullptr, &key, &how),
              0);
    Registry::RegCloseKey(key);
    deep += "\\k";
    EXPECT_EQ(Registry::RegCreateKeyExA(HKEY_CURRENT_USER, deep.constData(), 0, nullptr, 0, 0x3F,
                                        nullptr, &key, &how),
              kRegBadPathName);
    setRegistryStorePath(storePath());
    // Parsing the file directly shows that the deepest allowed key was written in a form the
    // reader accepts, and that the refused one left no trace that breaks it.
    EXPECT_TRUE(parseRegistryStore(readFileBytes(storePath())));
}

// A lock that can never be taken fails at once with a message; one held by a live note is
// waited for briefly, never for long.
TEST_F(RegistryTest, LockThatCannotBeTakenFailsWithAMessage) {
    CreateRegKey(HKEY_CURRENT_USER, QStringLiteral("Software\\L"));
    const QByteArray before = readFileBytes(storePath());
    const QString lockPath = temp.path() + "/Quorvix/registry.lock";
    struct Case {
        const char *what;
        const char *message;
    };
    for (const Case c : {Case{"a folder in its place", "something other than a file"},
                         Case{"held by a live note", "another note held it"}}) {
        SCOPED_TRACE(c.what);
        // Removes the folder left by the first case so that the second can put a lock file there.
        // In the first round there is no folder to remove.
        QDir().rmdir(lockPath);
        // Declared inside the loop so that the lock is held through the whole case and released at
        // its end.
        std::unique_ptr<QLockFile> held;
        if (std::string(c.what) == "a folder in its place") {
            QDir().mkpath(lockPath);
        } else {
            held = std::make_unique<QLockFile>(lockPath);
            ASSERT_TRUE(held->tryLock(0));
        }
        testing::internal::CaptureStderr();
        // A batch of changes, as a start writes the association: the lock is waited for
        // once, not once per change.
        ASSERT_TRUE(endsWithin(10000, [] {
            RegistryBatch batch;
            for (int i = 0; i < 10; ++i)
                SetRegValue(HKEY_CURRENT_USER, QStringLiteral("Software\\L"), QString::number(i),
                            QStringLiteral("x"), REG_SZ);
            EXPECT_FALSE(batch.commit());
        }));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        // A failed commit must leave the file as it was, with none of the ten changes in it.
        EXPECT_EQ(readFileBytes(storePath()), before);
    }
}

TEST_F(RegistryTest, ABatchIsOneRewrite) {
    CreateRegKey(HKEY_CURRENT_USER, QStringLiteral("Software\\B"));
    // The inode tells a replaced file from an untouched one: replacing the store by a new file
    // changes the number, whatever the contents or times.
    struct stat before {};
    ::stat(QFile::encodeName(storePath()).constData(), &before);
    {
        RegistryBatch batch;
        for (int i = 0; i < 300; ++i)
            SetRegValue(HKEY_CURRENT_USER, QStringLiteral("Software\\B"), QString::number(i),
                        QStringLiteral("entry"), REG_SZ);
        CreateRegKey(HKEY_CURRENT_USER, QStringLiteral("Software\\B\\Inner"));
        struct stat during {};
        ::stat(QFile::encodeName(storePath()).constData(), &during);
        EXPECT_EQ(during.st_ino, before.st_ino) << "written before the batch ended";
        // Reads inside the batch see its changes although the file does not have them yet.
        EXPECT_EQ(show(GetRegValue(HKEY_CURRENT_USER, QStringLiteral("Software\\B"), "299")),
                  "text \"entry<NUL>\"");
        EXPECT_TRUE(batch.commit());
    }
    struct stat after {};
    ::stat(QFile::encodeName(storePath()).constData(), &after);
    EXPECT_NE(after.st_ino, before.st_ino);
    // Drops the copy in memory, so the checks below prove what the commit put on disk.
    setRegistryStorePath(storePath());
    EXPECT_EQ(show(GetRegValue(HKEY_CURRENT_USER, QStringLiteral("Software\\B"), "299")),
              "text \"entry<NUL>\"");
    uint32_t key = 0;
    EXPECT_EQ(Registry::RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\B\\Inner", 0, 0x3F, &key), 0);
    Registry::RegCloseKey(key);
}

// A store rewritten on a full file system: the write fails, is told, and the store stays
// byte for byte with every entry.
TEST_F(RegistryTest, FullFileSystemLeavesTheStoreByteForByte) {
    // A file system of 64 KB can be filled at once without touching the real disk.
    const std::optional<QString> dir = inPrivateMounts("mount -t tmpfs -o size=64k hostile \"$1\"");
    // Where the private mount cannot be had, the test ends here without checking anything.
    if (!dir) return;
    const QString path = *dir + "/Quorvix/registry.txt";
    setRegistryStorePath(path);
    {
        // There is no commit call: the batch is written when it goes out of scope, and the size
        // check after the block depends on that.
        RegistryBatch batch;
        CreateRegKey(HKEY_CURRENT_USER, kRunOnce);
        for (int i = 1; i <= 300; ++i)
            SetRegValue(
                HKEY_CURRENT_USER, kRunOnce, QStringLiteral("Stikora.Note.%1").arg(i),
                QStringLiteral("\"/opt/stikora/stikora\" /home/someone/notes/%1.not").arg(i),
                REG_SZ);
    }
    const QByteArray before = readFileBytes(path);
    ASSERT_GT(before.size(), 20000);
    {
        QFile filler(*dir + "/filler");
        // Unbuffered, so that each write reaches the file system and a short count shows at once
        // that it is full; a buffer would go on accepting blocks.
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(1024, 'f');
        while (filler.write(block) == block.size()) {
        }
    }
    // Gives back 20,480 bytes. The rewritten store needs more than 60,000, the old 20,000 and the
    // new value's 40,000, so there is room to begin the write but not to finish it.
    QFile::resize(*dir + "/filler", QFileInfo(*dir + "/filler").size() - 20 * 1024);
    testing::internal::CaptureStderr();
    SetRegValue(HKEY_CURRENT_USER, kRunOnce, "Stikora.Note.1", QString(40000, u'x'), REG_SZ);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("could not be written (No space left on device)"), std::string::npos) << err;
    EXPECT_EQ(readFileBytes(path), before);
    // Hidden files are listed too, so a leftover temporary file would be seen even if its name
    // began with a dot.
    EXPECT_EQ(QDir(*dir + "/Quorvix").entryList(QDir::Files | QDir::Hidden),
              QStringList{"registry.txt"}); // no temporary file left
    // Reads the store from disk again, so the last entry is proved to be in the file and not just
    // in memory.
    setRegistryStorePath(path);
    EXPECT_EQ(show(GetRegValue(HKEY_CURRENT_USER, kRunOnce, "Stikora.Note.300")),
              "text \"\"/opt/stikora/stikora\" /home/someone/notes/300.not<NUL>\"");
}
