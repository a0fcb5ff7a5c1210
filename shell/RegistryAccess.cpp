/*
 * Translates between Qt values and the raw bytes of the Registry calls. ReadRegValue and
 * WriteRegValue do the conversion on an open key. GetRegValue and SetRegValue wrap them in an open
 * and a close, and they drop the statuses, so a failed read shows up only as a result that holds
 * nothing. SetRegValue opens the key without creating it, so CreateRegKey has to come first for a
 * new one.
 */
#include "shell/RegistryAccess.h"

#include <QByteArray>
#include <cstring>

namespace {
QString asText(const RegWriteValue &value) {
    if (const QString *s = std::get_if<QString>(&value)) return *s;
    return QString::number(std::get<int32_t>(value));
}

// Spaces around a number are ignored and one out of range counts as no number: " 42 " gives 42,
// "3000000000" gives 0.
int32_t asInteger(const RegWriteValue &value) {
    if (const int32_t *n = std::get_if<int32_t>(&value)) return *n;
    // A text that is no number writes 0 rather than failing towards the caller.
    return std::get<QString>(value).trimmed().toInt();
}
} // namespace

// A value stored as "" is not equal to "" here: it is written as one NUL byte and reads back as a
// text of one character. Only a missing or unreadable value, or one of no bytes at all, passes.
bool equalsEmptyText(const RegReadResult &value) {
    if (std::holds_alternative<std::monostate>(value)) return true;
    if (const QString *s = std::get_if<QString>(&value)) return s->isEmpty();
    return false;
}

int32_t WriteRegValue(uint32_t key, const QString &name, int32_t type, const RegWriteValue &value) {
    const QByteArray valueName = Registry::textBytes(name);
    if (type == int32_t(REG_SZ)) {
        QByteArray data = Registry::textBytes(asText(value));
        data.append('\0'); // the size counts the terminating NUL
        return Registry::RegSetValueExA(key, valueName.constData(), 0, REG_SZ,
                                        reinterpret_cast<const uint8_t *>(data.constData()),
                                        uint32_t(data.size()));
    }
    if (type == int32_t(REG_DWORD)) {
        const int32_t n = asInteger(value);
        uint8_t bytes[4];
        // The bytes go out in the machine's own order, and ReadRegValue copies them back the same
        // way.
        std::memcpy(bytes, &n, 4);
        return Registry::RegSetValueExA(key, valueName.constData(), 0, REG_DWORD, bytes, 4);
    }
    return 0;
}

int32_t ReadRegValue(uint32_t key, const QString &name, RegReadResult &result) {
    const QByteArray valueName = Registry::textBytes(name);
    uint32_t type = 0;
    uint32_t size = 0;
    // Without a buffer this call only asks for type and size. On failure `result` stays as the
    // caller passed it.
    int32_t status =
        Registry::RegQueryValueExA(key, valueName.constData(), nullptr, &type, nullptr, &size);
    if (status != 0) return status;
    if (type == REG_SZ) {
        QByteArray buffer(qsizetype(size), '\0');
        status = Registry::RegQueryValueExA(key, valueName.constData(), nullptr, &type,
                                            reinterpret_cast<uint8_t *>(buffer.data()), &size);
        // The text is the first `size` bytes as the second call reports them, so the stored
        // terminating NUL stays its last character.
        if (status == 0)
            result = Registry::textFromBytes(
                QByteArrayView(buffer).first(qMin(qsizetype(size), buffer.size())));
        else
            result = std::monostate{};
        return status;
    }
    if (type == REG_DWORD) {
        // A buffer of the reported size, so a stored value longer than four bytes cannot
        // overrun the integer; the integer is its first four bytes.
        QByteArray buffer(qMax<qsizetype>(qsizetype(size), 4), '\0');
        // `size` is still the reported length, so a value of fewer than four bytes leaves the
        // zeros of the buffer in the rest of the integer.
        status = Registry::RegQueryValueExA(key, valueName.constData(), nullptr, &type,
                                            reinterpret_cast<uint8_t *>(buffer.data()), &size);
        if (status == 0) {
            int32_t n = 0;
            std::memcpy(&n, buffer.constData(), 4);
            result = n;
        }
        return status;
    }
    // Data of another type is not fetched, and `result` stays untouched.
    return -1;
}

RegReadResult GetRegValue(uint32_t root, const QString &subKey, const QString &name) {
    uint32_t key = 0;
    Registry::RegOpenKeyExA(root, Registry::textBytes(subKey).constData(), 0, kRegAccessAll, &key);
    // Starts out holding nothing, which is what a caller gets when the read fails.
    RegReadResult result;
    ReadRegValue(key, name, result);
    Registry::RegCloseKey(key);
    return result;
}

void CreateRegKey(uint32_t root, const QString &subKey) {
    uint32_t key = 0;
    uint32_t disposition = 0;
    // A key that exists already is opened with its values kept, so calling this again does no
    // harm.
    Registry::RegCreateKeyExA(root, Registry::textBytes(subKey).constData(), 0, nullptr,
                              REG_OPTION_NON_VOLATILE, kRegAccessAll, nullptr, &key, &disposition);
    Registry::RegCloseKey(key);
}

void SetRegValue(uint32_t root, const QString &subKey, const QString &name,
                 const RegWriteValue &value, int32_t type) {
    uint32_t key = 0;
    Registry::RegOpenKeyExA(root, Registry::textBytes(subKey).constData(), 0, kRegAccessAll, &key);
    WriteRegValue(key, name, type, value);
    Registry::RegCloseKey(key);
}
