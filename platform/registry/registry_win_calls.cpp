// The registry on Windows: the advapi32 calls, with the program's 32-bit key handles mapped to
// the system's HKEYs (which are pointer-sized). Plain C++ over the Windows API.
#include "platform/registry/RegistryCalls.h"

#include <unordered_map>
#include <windows.h>

namespace {
// The map is built on the first call, so it exists even when another file's static initialiser
// opens a key.
std::unordered_map<uint32_t, HKEY> &handles() {
    static std::unordered_map<uint32_t, HKEY> h;
    return h;
}

// The two roots are matched by value and have no map entry. A null result means an unknown number,
// which the callers report as ERROR_INVALID_HANDLE.
HKEY toHkey(uint32_t key) {
    if (key == 0x80000000u) return HKEY_CLASSES_ROOT;
    if (key == 0x80000001u) return HKEY_CURRENT_USER;
    const auto it = handles().find(key);
    return it == handles().end() ? nullptr : it->second;
}

uint32_t keep(HKEY key) {
    static uint32_t next = 0x100;
    // Numbers stay between 0x100 and 0x7FFFFFFF, clear of 0 (what a failed open leaves in the
    // result) and of the predefined roots. When next reaches 0x80000000 it goes back to 0x100, and
    // on to 0x101 if 0x100 is still open.
    while (handles().count(next) || next == 0 || next >= 0x80000000u)
        next = next >= 0x7FFFFFF0u ? 0x100 : next + 1;
    handles()[next] = key;
    return next++;
}
} // namespace

namespace Registry {
int32_t RegOpenKeyExA(uint32_t root, const char *subKey, uint32_t options, uint32_t samDesired,
                      uint32_t *result) {
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = 0;
    HKEY parent = toHkey(root);
    if (!parent) return ERROR_INVALID_HANDLE;
    HKEY key = nullptr;
    const LONG status = ::RegOpenKeyExA(parent, subKey, options, samDesired, &key);
    // Only a successful open takes a number, so a failed one leaves the 0 written above.
    if (status == ERROR_SUCCESS) *result = keep(key);
    return status;
}

int32_t RegCreateKeyExA(uint32_t root, const char *subKey, uint32_t reserved, const char *keyClass,
                        uint32_t options, uint32_t samDesired, const void *securityAttributes,
                        uint32_t *result, uint32_t *disposition) {
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = 0;
    HKEY parent = toHkey(root);
    if (!parent) return ERROR_INVALID_HANDLE;
    HKEY key = nullptr;
    DWORD how = 0;
    const LONG status = ::RegCreateKeyExA(
        parent, subKey, reserved, const_cast<LPSTR>(keyClass), options, samDesired,
        static_cast<LPSECURITY_ATTRIBUTES>(const_cast<void *>(securityAttributes)), &key, &how);
    if (status == ERROR_SUCCESS) *result = keep(key);
    // Copied out whatever the status, but the early returns above leave the caller's value alone.
    if (disposition) *disposition = how;
    return status;
}

int32_t RegQueryValueExA(uint32_t key, const char *valueName, uint32_t *reserved, uint32_t *type,
                         uint8_t *data, uint32_t *dataSize) {
    HKEY k = toHkey(key);
    if (!k) return ERROR_INVALID_HANDLE;
    DWORD t = 0, size = dataSize ? *dataSize : 0;
    const LONG status = ::RegQueryValueExA(k, valueName, reinterpret_cast<LPDWORD>(reserved), &t,
                                           data, dataSize ? &size : nullptr);
    if (type) *type = t;
    // Written back on failure too: with ERROR_MORE_DATA it holds the size the caller's buffer
    // needs.
    if (dataSize) *dataSize = size;
    return status;
}

int32_t RegSetValueExA(uint32_t key, const char *valueName, uint32_t reserved, uint32_t type,
                       const uint8_t *data, uint32_t dataSize) {
    HKEY k = toHkey(key);
    if (!k) return ERROR_INVALID_HANDLE;
    return ::RegSetValueExA(k, valueName, reserved, type, data, dataSize);
}

int32_t RegCloseKey(uint32_t key) {
    // The roots were never handed out by keep(), so closing one succeeds without a system call.
    if (key == 0x80000000u || key == 0x80000001u) return ERROR_SUCCESS;
    const auto it = handles().find(key);
    if (it == handles().end()) return ERROR_INVALID_HANDLE;
    const LONG status = ::RegCloseKey(it->second);
    // The entry goes even when the system call fails; the number is then invalid until keep()
    // gives it out again.
    handles().erase(it);
    return status;
}

int32_t RegEnumValueNames(uint32_t key, std::vector<std::string> *names) {
    HKEY k = toHkey(key);
    if (!k) return ERROR_INVALID_HANDLE;
    // An invalid handle leaves the caller's list as it was; an error midway leaves the names read
    // so far.
    names->clear();
    for (DWORD i = 0;; ++i) {
        // A value name has at most 16383 characters, plus the terminator.
        char name[16384];
        // Reset on each pass, because the call replaces the capacity with the name's length.
        DWORD size = sizeof(name);
        const LONG status = ::RegEnumValueA(k, i, name, &size, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS) return ERROR_SUCCESS;
        if (status != ERROR_SUCCESS) return status;
        names->emplace_back(name, size_t(size));
    }
}

int32_t RegDeleteValueA(uint32_t key, const char *valueName) {
    HKEY k = toHkey(key);
    if (!k) return ERROR_INVALID_HANDLE;
    return ::RegDeleteValueA(k, valueName);
}
} // namespace Registry
