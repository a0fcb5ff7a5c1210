#pragma once
// The registry as the program uses it: the semantics of the ANSI Reg*A calls with Windows'
// status codes and 32-bit key handles. On Windows these are the real advapi32 calls; elsewhere
// a per-user store file (RegistryStore) under the XDG config folder. Windows' headers define
// some of these names as macros: include this header before <windows.h>.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>
#include <cstdint>

// Predefined root keys.
inline constexpr uint32_t HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr uint32_t HKEY_CURRENT_USER = 0x80000001u;

// Value types.
inline constexpr uint32_t REG_NONE = 0;
inline constexpr uint32_t REG_SZ = 1;
inline constexpr uint32_t REG_EXPAND_SZ = 2;
inline constexpr uint32_t REG_BINARY = 3;
inline constexpr uint32_t REG_DWORD = 4;

// Access rights; the program opens every key with all six (0x3F).
inline constexpr uint32_t KEY_QUERY_VALUE = 0x01;
inline constexpr uint32_t KEY_SET_VALUE = 0x02;
inline constexpr uint32_t KEY_CREATE_SUB_KEY = 0x04;
inline constexpr uint32_t KEY_ENUMERATE_SUB_KEYS = 0x08;
inline constexpr uint32_t KEY_NOTIFY = 0x10;
inline constexpr uint32_t KEY_CREATE_LINK = 0x20;
inline constexpr uint32_t REG_OPTION_NON_VOLATILE = 0;
inline constexpr uint32_t REG_CREATED_NEW_KEY = 1;
inline constexpr uint32_t REG_OPENED_EXISTING_KEY = 2;

// Status codes (Windows' values).
inline constexpr int32_t kRegSuccess = 0;
inline constexpr int32_t kRegNotFound = 2;      // ERROR_FILE_NOT_FOUND
inline constexpr int32_t kRegAccessDenied = 5;  // ERROR_ACCESS_DENIED
inline constexpr int32_t kRegInvalidHandle = 6; // ERROR_INVALID_HANDLE
inline constexpr int32_t kRegInvalidParameter = 87;
inline constexpr int32_t kRegBadPathName = 161;
inline constexpr int32_t kRegMoreData = 234;    // ERROR_MORE_DATA
inline constexpr int32_t kRegKeyDeleted = 1018; // the key was deleted while open

namespace Registry {
// Names and texts are bytes in the registry's code page (textBytes); a null or empty value
// name is the key's default value.
int32_t RegOpenKeyExA(uint32_t root, const char *subKey, uint32_t options, uint32_t samDesired,
                      uint32_t *result);
int32_t RegCreateKeyExA(uint32_t root, const char *subKey, uint32_t reserved, const char *keyClass,
                        uint32_t options, uint32_t samDesired, const void *securityAttributes,
                        uint32_t *result, uint32_t *disposition);
// With data null only the type and size are given. A buffer smaller than the value gives
// kRegMoreData and the needed size.
int32_t RegQueryValueExA(uint32_t key, const char *valueName, uint32_t *reserved, uint32_t *type,
                         uint8_t *data, uint32_t *dataSize);
int32_t RegSetValueExA(uint32_t key, const char *valueName, uint32_t reserved, uint32_t type,
                       const uint8_t *data, uint32_t dataSize);
int32_t RegCloseKey(uint32_t key);

// For the run-once companion: the names of a key's values in their stored order, and the
// removal of one value.
int32_t RegEnumValueNames(uint32_t key, QList<QByteArray> *names);
int32_t RegDeleteValueA(uint32_t key, const char *valueName);

// Names and texts as the calls above take and give them: the system's ANSI code page on
// Windows; UTF-8 in the store file of other systems, which holds every character.
QByteArray textBytes(QStringView text);
QString textFromBytes(QByteArrayView bytes);
} // namespace Registry

// Changes made while a batch is open reach the store in one write, when the outermost batch
// commits (or closes); the store stays locked for the batch's whole life, so what is read
// in it and what is written are one step towards other notes. On Windows every change is
// the system's at once and a batch does nothing.
class RegistryBatch {
  public:
    RegistryBatch();
    ~RegistryBatch();
    RegistryBatch(const RegistryBatch &) = delete;
    RegistryBatch &operator=(const RegistryBatch &) = delete;
    // Writes the changes made so far; false when they could not be written (they are then
    // lost, and the store stays as it was). Later changes go in at once.
    bool commit();

  private:
    bool open_ = true;
};

// The store file (not used on Windows). Tests point it elsewhere; an empty path restores the
// default, QStandardPaths' generic config folder + "/Quorvix/registry.txt" (honours
// XDG_CONFIG_HOME).
void setRegistryStorePath(const QString &path);
QString registryStorePath();
