#pragma once
// The registry store file of systems without a registry: keys with typed values, kept as
// readable UTF-8 text. Plain data and a pure reader/writer; the file handling is in
// registry_file.cpp.
//
//   Quorvix registry 1
//   [HKEY_CLASSES_ROOT\Stikora.Note\Shell\Open\Command]
//   @=sz:"\"/opt/stikora/stikora\" %1\0"           default value, REG_SZ, NUL kept
//   "Count"=dword:0000002a                         REG_DWORD, four bytes
//   "Blob"=hex(3):01,ff                            any other type, its bytes
//   end
//
// Key and value names compare case-insensitively and keep the case they were written with.
// Texts are UTF-8, as the registry calls of this store take and give them; in quoted texts
// '"' and '\' are escaped, NUL is \0, control characters and bytes that are no UTF-8 are
// \xHH; '%' and control characters in key paths are %HH. The closing "end" line
// tells a complete file from a cut-off one.
#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

// Bounds on what a store may hold, so that a store, however made, is read in bounded time
// and memory and is never written larger than it may be read back.
struct RegistryStoreLimits {
    // The file's bytes, and the characters of all key paths together (each key is written
    // with its whole path, the keys a deep path creates on its way included).
    qsizetype maxBytes = 4 * 1024 * 1024;
    // Names on a key path below its root.
    qsizetype maxDepth = 512;
};

struct RegistryValue {
    QString name; // as written; "" is the default value
    uint32_t type = 0;
    QByteArray data;
};

struct RegistryKey {
    QString path;                      // as written, from the root: "HKEY_CURRENT_USER\Software"
    std::vector<RegistryValue> values; // in the order they were first written

    RegistryValue *value(QStringView name);
    const RegistryValue *value(QStringView name) const;
    void setValue(const QString &name, uint32_t type, const QByteArray &data);
    bool removeValue(QStringView name);

  private:
    QHash<QString, qsizetype> index_; // folded name → position in values
};

class RegistryStore {
  public:
    RegistryStore();
    static QString fold(QStringView path) { return path.toString().toCaseFolded(); }

    RegistryKey *key(QStringView path);
    const RegistryKey *key(QStringView path) const;
    // Creates the key and every missing key on its path; the path must be valid.
    RegistryKey &createKey(const QString &path);

    // Roots are "HKEY_CLASSES_ROOT" and "HKEY_CURRENT_USER"; no name on the path is empty
    // and there are at most `maxDepth` names below the root.
    static bool isValidPath(QStringView path, qsizetype maxDepth = RegistryStoreLimits().maxDepth);

    // Folded path → key, so the file lists keys in a stable order.
    std::map<QString, RegistryKey> keys;
};

// Reads store bytes. nullopt when they are not a complete store within `limits`; `error`
// then says what is wrong and on which line.
std::optional<RegistryStore> parseRegistryStore(QByteArrayView bytes, QString *error = nullptr,
                                                const RegistryStoreLimits &limits = {});
// The characters of all key paths, which bound the written store's size.
qsizetype keyPathCharacters(const RegistryStore &store);
QByteArray serializeRegistryStore(const RegistryStore &store);
