#include "shell/ReopenEntries.h"

#include "platform/registry/Registry.h"
#include "platform/registry/UserLock.h"
#include "platform/system/Program.h"
#include "shell/DesktopBridge.h"
#include "shell/RegistryAccess.h"

#include <cstdint>

QString reopenCommand(const QString &filePath) {
    return u'"' + programExecutablePath() + QStringLiteral("\" ") + filePath;
}

namespace {
// The entry of ours that already holds `command`, if any: a text keeps its stored
// terminating NUL.
QString entryHolding(const QString &command) {
    uint32_t key = 0;
    if (Registry::RegOpenKeyExA(HKEY_CURRENT_USER, Registry::textBytes(kRunOnceKey).constData(), 0,
                                kRegAccessAll, &key) != 0)
        return QString();
    QList<QByteArray> names;
    Registry::RegEnumValueNames(key, &names);
    QString found;
    for (const QByteArray &bytes : std::as_const(names)) {
        const QString name = Registry::textFromBytes(bytes);
        if (!name.startsWith(QStringLiteral("Stikora.Note."))) continue;
        RegReadResult value;
        ReadRegValue(key, name, value);
        const QString *text = std::get_if<QString>(&value);
        if (text && text->chopped(text->endsWith(QChar(0)) ? 1 : 0) == command) {
            found = name;
            break;
        }
    }
    Registry::RegCloseKey(key);
    return found;
}
} // namespace

QString WriteReopenEntry(const QString &filePath) {
    QString name;
    {
        // Held across the search and the write; without it two notes could take one name.
        UserLock lock(QStringLiteral("reopen"));
        // The key, when it is missing, and the entry reach the store in one write.
        RegistryBatch batch;
        if (equalsEmptyText(GetRegValue(HKEY_CURRENT_USER, kRunOnceKey, QString())))
            CreateRegKey(HKEY_CURRENT_USER, kRunOnceKey);
        // Notes of one file ended together reopen it once: one window at the next logon.
        if (name = entryHolding(reopenCommand(filePath)); !name.isEmpty()) {
            batch.commit();
            ensureRunOnceAutostart();
            return name;
        }
        // A name is taken when its value reads back as anything but "".
        for (int16_t n = 1;; ++n) {
            const QString candidate = QStringLiteral("Stikora.Note.%1").arg(n);
            if (equalsEmptyText(GetRegValue(HKEY_CURRENT_USER, kRunOnceKey, candidate))) {
                name = candidate;
                break;
            }
            if (n == INT16_MAX) return QString(); // every name is taken: no entry
        }
        SetRegValue(HKEY_CURRENT_USER, kRunOnceKey, name, reopenCommand(filePath), REG_SZ);
    }
    ensureRunOnceAutostart();
    return name;
}

void RemoveReopenEntry(const QString &name, const QString &filePath) {
    UserLock lock(QStringLiteral("reopen"));
    RegistryBatch batch;
    const RegReadResult value = GetRegValue(HKEY_CURRENT_USER, kRunOnceKey, name);
    const QString *text = std::get_if<QString>(&value);
    // A text read back keeps its stored terminating NUL.
    if (!text || text->chopped(text->endsWith(QChar(0)) ? 1 : 0) != reopenCommand(filePath)) return;
    uint32_t key = 0;
    if (Registry::RegOpenKeyExA(HKEY_CURRENT_USER, Registry::textBytes(kRunOnceKey).constData(), 0,
                                kRegAccessAll, &key) != 0)
        return;
    Registry::RegDeleteValueA(key, Registry::textBytes(name).constData());
    Registry::RegCloseKey(key);
}
