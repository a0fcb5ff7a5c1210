// The registry over a per-user store file, for systems without one. Every change takes the
// store lock, re-reads the file and replaces it atomically (a batch of changes is one
// rewrite); reads use the file as last read
// while its identity (inode, size, modification time) is unchanged, so a start-up that only
// looks a value up reads the file once.
#include "platform/AppInfo.h"
#include "platform/io/SafeFile.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryStore.h"
#include "platform/registry/UserLock.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <unordered_map>

#include <sys/stat.h>
#include <unistd.h>

namespace {
struct FileStamp {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{};
    bool operator==(const FileStamp &o) const {
        return exists == o.exists && dev == o.dev && ino == o.ino && size == o.size &&
               mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec;
    }
};

struct OpenKey {
    QString path; // folded
    uint32_t access = 0;
};

struct StoreState {
    QString path;
    bool loaded = false;
    FileStamp stamp;
    RegistryStore store;
    std::unordered_map<uint32_t, OpenKey> handles;
    uint32_t nextHandle = 0x100;
    // An open batch: its lock, whether it changed the store, and the store before it.
    int batchDepth = 0;
    std::unique_ptr<UserLock> batchLock;
    bool batchChanged = false;
    RegistryStore beforeBatch;
    // A store file that is there but cannot be read (no permission, an I/O error): a write
    // would replace what it holds, so none is made.
    bool unreadable = false;
};

StoreState &state() {
    static StoreState s;
    return s;
}

constexpr uint32_t kWriteAccess = KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK;

FileStamp stampOf(const QString &path) {
    FileStamp st;
    struct stat sb;
    if (::stat(QFile::encodeName(path).constData(), &sb) != 0) return st;
    st.exists = true;
    st.dev = sb.st_dev;
    st.ino = sb.st_ino;
    st.size = sb.st_size;
    st.mtime = sb.st_mtim;
    return st;
}

QString nativePath(const QString &path) {
    return QDir::toNativeSeparators(path);
}

// The store lock for one read-modify-write; inside a batch the batch holds it already.
std::unique_ptr<UserLock> lockUnlessBatched() {
    if (state().batchLock) return nullptr;
    return std::make_unique<UserLock>(QStringLiteral("registry"));
}

bool holdsLock(const std::unique_ptr<UserLock> &lock) {
    return lock ? lock->isLocked() : state().batchLock != nullptr;
}

// A store as the file holds it; `damage` says why a file that is there is not a store
// (a non-file, one too large, bytes that do not parse), `trouble` why it cannot be read.
struct StoreRead {
    std::optional<RegistryStore> store;
    QString damage;
    QString trouble;
};

StoreRead readStore(const QString &path) {
    StoreRead r;
    QString error;
    ReadFailure failure = ReadFailure::None;
    const RegistryStoreLimits limits;
    const std::optional<QByteArray> bytes =
        readRegularFile(path, limits.maxBytes, &error, &failure);
    if (bytes) {
        r.store = parseRegistryStore(*bytes, &r.damage, limits);
    } else if (failure == ReadFailure::Missing) {
        r.store = RegistryStore();
    } else if (failure == ReadFailure::NotRegular) {
        r.damage = QStringLiteral("not an ordinary file");
    } else if (failure == ReadFailure::TooLarge) {
        r.damage = QStringLiteral("larger than %1 bytes").arg(limits.maxBytes);
    } else {
        r.trouble = error;
    }
    return r;
}

// Moves a damaged store out of the way, keeping it for the user to inspect.
void setAside(const QString &path, const QString &why) {
    const std::unique_ptr<UserLock> lock = lockUnlessBatched();
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString aside = path + QStringLiteral(".damaged-") + stamp;
    for (int i = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++i)
        aside = path + QStringLiteral(".damaged-%1-%2").arg(stamp).arg(i);
    // Another process may have set it aside (and started afresh) meanwhile.
    if (readStore(path).store) return;
    if (QFile::rename(path, aside)) {
        std::fprintf(stderr,
                     "Stikora: the registry store \"%s\" is damaged (%s). It was renamed to \"%s\" "
                     "and a new, empty store was started.\n",
                     qPrintable(nativePath(path)), qPrintable(why), qPrintable(nativePath(aside)));
    } else {
        std::fprintf(stderr,
                     "Stikora: the registry store \"%s\" is damaged (%s) and could not be renamed; "
                     "an empty store is used instead.\n",
                     qPrintable(nativePath(path)), qPrintable(why));
    }
}

// Brings the in-memory store up to date with the file.
RegistryStore &current() {
    StoreState &s = state();
    const QString path = registryStorePath();
    FileStamp now = stampOf(path);
    if (s.loaded && s.path == path && now == s.stamp) return s.store;
    s.loaded = true;
    s.path = path;
    s.unreadable = false;
    // A second round reads what another process may have written after the damaged file was
    // set aside; a damaged file that stays (it could not be renamed) is not read again.
    for (int round = 0; round < 2; ++round) {
        s.stamp = now;
        s.store = RegistryStore();
        StoreRead read = readStore(path);
        if (read.store) {
            s.store = std::move(*read.store);
            break;
        }
        if (!read.trouble.isEmpty()) {
            std::fprintf(stderr,
                         "Stikora: the registry store \"%s\" cannot be read (%s); an empty store "
                         "is used instead and nothing is written to it.\n",
                         qPrintable(nativePath(path)), qPrintable(read.trouble));
            s.unreadable = true;
            break;
        }
        setAside(path, read.damage);
        const FileStamp after = stampOf(path);
        if (after == now) break;
        now = after;
    }
    return s.store;
}

bool storeWritable() {
    const QString path = registryStorePath();
    const QByteArray dir = QFile::encodeName(QFileInfo(path).absolutePath());
    if (QFileInfo::exists(path))
        return ::access(QFile::encodeName(path).constData(), W_OK) == 0 &&
               ::access(dir.constData(), W_OK) == 0;
    // A folder still to be made is writable when its nearest existing parent is.
    QFileInfo up(QFileInfo(path).absolutePath());
    while (!up.exists() && !up.isRoot())
        up = QFileInfo(up.absolutePath());
    return ::access(QFile::encodeName(up.absoluteFilePath()).constData(), W_OK) == 0;
}

// Writes the store as it stands in memory; false, with the reason on standard error, when
// it could not be written (the file then is as it was).
bool writeStore(const RegistryStore &store) {
    const QString path = registryStorePath();
    const QByteArray bytes = serializeRegistryStore(store);
    QString error;
    if (bytes.size() > RegistryStoreLimits().maxBytes) {
        error = QStringLiteral("it would grow beyond %1 bytes").arg(RegistryStoreLimits().maxBytes);
    } else {
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (writeFileAtomically(path, bytes, &error)) {
            state().stamp = stampOf(path);
            return true;
        }
    }
    std::fprintf(stderr,
                 "Stikora: the registry store \"%s\" could not be written (%s); the change "
                 "was not saved.\n",
                 qPrintable(nativePath(path)), qPrintable(error));
    return false;
}

// Runs `change` on the store as the file holds it now, under the store lock, and writes the
// result when `change` says it changed something. The status of `change` is returned.
int32_t modify(const std::function<int32_t(RegistryStore &, bool &changed)> &change) {
    StoreState &s = state();
    // A batch whose lock could not be taken fails its changes at once: one wait per batch.
    if (s.batchDepth > 0 && !s.batchLock) return kRegAccessDenied;
    const std::unique_ptr<UserLock> lock = lockUnlessBatched();
    if (!holdsLock(lock)) return kRegAccessDenied;
    RegistryStore &store = current();
    if (s.unreadable) return kRegAccessDenied;
    bool changed = false;
    if (s.batchLock) {
        // The batch keeps the store as it was before it, for a write that fails.
        const int32_t status = change(store, changed);
        s.batchChanged = s.batchChanged || changed;
        return status;
    }
    RegistryStore before = store;
    const int32_t status = change(store, changed);
    if (!changed) return status;
    if (!writeStore(store)) {
        s.store = std::move(before);
        return kRegAccessDenied;
    }
    return status;
}

QString rootPath(uint32_t root) {
    if (root == HKEY_CLASSES_ROOT) return QStringLiteral("HKEY_CLASSES_ROOT");
    if (root == HKEY_CURRENT_USER) return QStringLiteral("HKEY_CURRENT_USER");
    return QString();
}

// The folded path and access of a handle; false for a handle that is not open.
bool lookup(uint32_t key, OpenKey &out) {
    const QString root = rootPath(key);
    if (!root.isEmpty()) {
        out = {RegistryStore::fold(root), 0x3F};
        return true;
    }
    const auto it = state().handles.find(key);
    if (it == state().handles.end()) return false;
    out = it->second;
    return true;
}

uint32_t newHandle(const QString &path, uint32_t access) {
    StoreState &s = state();
    while (s.handles.count(s.nextHandle) || s.nextHandle == 0 || s.nextHandle >= 0x80000000u)
        s.nextHandle = s.nextHandle >= 0x7FFFFFF0u ? 0x100 : s.nextHandle + 1;
    const uint32_t h = s.nextHandle++;
    s.handles[h] = {RegistryStore::fold(path), access};
    return h;
}

QString textOf(const char *bytes) {
    return bytes ? Registry::textFromBytes(QByteArrayView(bytes)) : QString();
}

// The full path of `subKey` under the key `parent` as written, or nullopt when not valid.
std::optional<QString> fullPath(const OpenKey &parent, const char *subKey,
                                const RegistryStore &store) {
    const RegistryKey *k = store.key(parent.path);
    if (!k) return std::nullopt;
    QString path = k->path;
    const QString sub = textOf(subKey);
    if (!sub.isEmpty()) path += u'\\' + sub;
    if (!RegistryStore::isValidPath(path)) return std::nullopt;
    return path;
}
// Opens `subKey` under `parent` when the key exists; kRegNotFound when it does not.
int32_t openExisting(const OpenKey &parent, const char *subKey, uint32_t samDesired,
                     uint32_t *result) {
    const RegistryStore &store = current();
    const std::optional<QString> path = fullPath(parent, subKey, store);
    if (!path) return store.key(parent.path) ? kRegBadPathName : kRegKeyDeleted;
    const RegistryKey *k = store.key(*path);
    if (!k) return kRegNotFound;
    if ((samDesired & kWriteAccess) && !storeWritable()) return kRegAccessDenied;
    *result = newHandle(k->path, samDesired);
    return kRegSuccess;
}
} // namespace

namespace Registry {
int32_t RegOpenKeyExA(uint32_t root, const char *subKey, uint32_t, uint32_t samDesired,
                      uint32_t *result) {
    if (!result) return kRegInvalidParameter;
    *result = 0;
    OpenKey parent;
    if (!lookup(root, parent)) return kRegInvalidHandle;
    return openExisting(parent, subKey, samDesired, result);
}

int32_t RegCreateKeyExA(uint32_t root, const char *subKey, uint32_t, const char *, uint32_t,
                        uint32_t samDesired, const void *, uint32_t *result,
                        uint32_t *disposition) {
    if (!result) return kRegInvalidParameter;
    *result = 0;
    OpenKey parent;
    if (!lookup(root, parent)) return kRegInvalidHandle;
    if (const int32_t opened = openExisting(parent, subKey, samDesired, result);
        opened != kRegNotFound) {
        if (opened == kRegSuccess && disposition) *disposition = REG_OPENED_EXISTING_KEY;
        return opened;
    }
    if (!(parent.access & KEY_CREATE_SUB_KEY) || !storeWritable()) return kRegAccessDenied;
    QString created;
    uint32_t how = REG_CREATED_NEW_KEY;
    const int32_t status = modify([&](RegistryStore &store, bool &changed) {
        const std::optional<QString> path = fullPath(parent, subKey, store);
        if (!path) return store.key(parent.path) ? kRegBadPathName : kRegKeyDeleted;
        if (const RegistryKey *k = store.key(*path)) {
            how = REG_OPENED_EXISTING_KEY;
            created = k->path;
            return kRegSuccess;
        }
        created = store.createKey(*path).path;
        changed = true;
        return kRegSuccess;
    });
    if (status != kRegSuccess) return status;
    *result = newHandle(created, samDesired);
    if (disposition) *disposition = how;
    return kRegSuccess;
}

int32_t RegQueryValueExA(uint32_t key, const char *valueName, uint32_t *reserved, uint32_t *type,
                         uint8_t *data, uint32_t *dataSize) {
    OpenKey open;
    if (!lookup(key, open)) return kRegInvalidHandle;
    if (reserved || (data && !dataSize)) return kRegInvalidParameter;
    if (!(open.access & KEY_QUERY_VALUE)) return kRegAccessDenied;
    const RegistryKey *k = current().key(open.path);
    if (!k) return kRegKeyDeleted;
    const RegistryValue *v = k->value(textOf(valueName));
    if (!v) return kRegNotFound;
    if (type) *type = v->type;
    const auto size = uint32_t(v->data.size());
    if (!dataSize) return kRegSuccess;
    if (data) {
        if (*dataSize < size) {
            *dataSize = size;
            return kRegMoreData;
        }
        if (size) std::memcpy(data, v->data.constData(), size);
    }
    *dataSize = size;
    return kRegSuccess;
}

int32_t RegSetValueExA(uint32_t key, const char *valueName, uint32_t, uint32_t type,
                       const uint8_t *data, uint32_t dataSize) {
    OpenKey open;
    if (!lookup(key, open)) return kRegInvalidHandle;
    if (!data && dataSize) return kRegInvalidParameter;
    if (!(open.access & KEY_SET_VALUE)) return kRegAccessDenied;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(dataSize));
    const QString name = textOf(valueName);
    return modify([&](RegistryStore &store, bool &changed) {
        RegistryKey *k = store.key(open.path);
        if (!k) return kRegKeyDeleted;
        k->setValue(name, type, bytes);
        changed = true;
        return kRegSuccess;
    });
}

int32_t RegCloseKey(uint32_t key) {
    if (!rootPath(key).isEmpty()) return kRegSuccess;
    return state().handles.erase(key) ? kRegSuccess : kRegInvalidHandle;
}

int32_t RegEnumValueNames(uint32_t key, QList<QByteArray> *names) {
    OpenKey open;
    if (!lookup(key, open)) return kRegInvalidHandle;
    if (!(open.access & KEY_QUERY_VALUE)) return kRegAccessDenied;
    const RegistryKey *k = current().key(open.path);
    if (!k) return kRegKeyDeleted;
    names->clear();
    for (const RegistryValue &v : k->values)
        names->append(textBytes(v.name));
    return kRegSuccess;
}

int32_t RegEnumValueNames(uint32_t key, std::vector<std::string> *names) {
    QList<QByteArray> list;
    const int32_t status = RegEnumValueNames(key, &list);
    if (status != kRegSuccess) return status;
    names->clear();
    for (const QByteArray &name : list)
        names->emplace_back(name.constData(), size_t(name.size()));
    return status;
}

QByteArray textBytes(QStringView text) {
    return text.toUtf8();
}

QString textFromBytes(QByteArrayView bytes) {
    return QString::fromUtf8(bytes);
}

int32_t RegDeleteValueA(uint32_t key, const char *valueName) {
    OpenKey open;
    if (!lookup(key, open)) return kRegInvalidHandle;
    if (!(open.access & KEY_SET_VALUE)) return kRegAccessDenied;
    const QString name = textOf(valueName);
    return modify([&](RegistryStore &store, bool &changed) {
        RegistryKey *k = store.key(open.path);
        if (!k) return kRegKeyDeleted;
        changed = k->removeValue(name);
        return changed ? kRegSuccess : kRegNotFound;
    });
}
} // namespace Registry

RegistryBatch::RegistryBatch() {
    StoreState &s = state();
    if (s.batchDepth++ > 0) return;
    auto lock = std::make_unique<UserLock>(QStringLiteral("registry"));
    // Without the lock every change of the batch fails.
    if (!lock->isLocked()) return;
    s.batchLock = std::move(lock);
    s.batchChanged = false;
    s.beforeBatch = current();
}

RegistryBatch::~RegistryBatch() {
    commit();
}

bool RegistryBatch::commit() {
    if (!open_) return true;
    open_ = false;
    StoreState &s = state();
    if (--s.batchDepth > 0) return true;
    if (!s.batchLock) return false; // its changes failed already
    bool written = true;
    if (s.batchChanged) {
        written = writeStore(s.store);
        if (!written) s.store = std::move(s.beforeBatch);
    }
    s.beforeBatch = RegistryStore();
    s.batchChanged = false;
    s.batchLock.reset();
    return written;
}

namespace {
QString &storePathOverride() {
    static QString p;
    return p;
}
} // namespace

void setRegistryStorePath(const QString &path) {
    storePathOverride() = path;
    StoreState &s = state();
    s.loaded = false;
    s.handles.clear();
}

QString registryStorePath() {
    if (!storePathOverride().isEmpty()) return storePathOverride();
    // Looked up each time: tests and child processes set XDG_CONFIG_HOME.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' +
           QLatin1String(kCompanyName) + QStringLiteral("/registry.txt");
}
