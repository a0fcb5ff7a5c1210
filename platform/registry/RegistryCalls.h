#pragma once
// The registry calls as the program makes them: the semantics of the ANSI Reg*A calls with
// Windows' status codes and 32-bit key handles, in plain C++. On Windows these are the real
// advapi32 calls; elsewhere a per-user store file (RegistryStore). Registry.h adds what the
// program needs over Qt's strings. Windows' headers define some of these names as macros:
// include this header before <windows.h>.
#include <cstdint>
#include <string>
#include <vector>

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

// The names of a key's values in their stored order.
int32_t RegEnumValueNames(uint32_t key, std::vector<std::string> *names);
int32_t RegDeleteValueA(uint32_t key, const char *valueName);
} // namespace Registry
