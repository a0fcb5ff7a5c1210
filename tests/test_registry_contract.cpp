// What the program's registry calls promise on every system: the store file's calls answer
// as the Windows registry does, and the Windows back end passes the same tests against the
// system's registry. Plain C++ over RegistryCalls.h.
#include "RegistryContract.h"

#include "platform/registry/RegistryCalls.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Registry;

namespace {
// The six low access bits. open() asks for these unless told otherwise, so a test of narrower
// rights must pass its own mask.
constexpr uint32_t kAll = 0x3F;

// Each test gets a fresh fixture with its own ContractRegistry, whose path() puts every key the
// tests create or look for below the test's key. Handles are plain numbers with no owner, so each
// test closes what it opens.
class RegistryContract : public ::testing::Test {
  protected:
    // Opens (or with `create`, creates) the key `sub` of the test's key; 0 when it fails.
    uint32_t open(const std::string &sub, bool create = false, uint32_t access = kAll) {
        // The status of either call is dropped, so failure shows only as a key of 0. Callers check
        // for that before using the handle.
        uint32_t key = 0, how = 0;
        const std::string path = registry.path(sub);
        if (create)
            RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, access, nullptr, &key,
                            &how);
        else
            RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, access, &key);
        return key;
    }
    static int32_t set(uint32_t key, const char *name, uint32_t type, const std::string &data) {
        // The size comes from the string, so zero bytes inside it and at its end are stored too. A
        // REG_SZ value has to bring its own terminator: "abc" is passed as four bytes.
        return RegSetValueExA(key, name, 0, type, reinterpret_cast<const uint8_t *>(data.data()),
                              uint32_t(data.size()));
    }
    // The value's type and bytes as "type:bytes", or "status N" when the query fails.
    static std::string get(uint32_t key, const char *name) {
        // A value over 64 bytes would come back as a status text, not as its bytes.
        uint8_t buffer[64];
        uint32_t type = 0, size = sizeof buffer;
        const int32_t status = RegQueryValueExA(key, name, nullptr, &type, buffer, &size);
        if (status != kRegSuccess) return "status " + std::to_string(status);
        // The query has replaced `size` with the number of bytes stored. Building the string from
        // pointer and length keeps zero bytes, so "abc" with its terminator gives the six
        // characters "1:abc\0".
        return std::to_string(type) + ':' + std::string(reinterpret_cast<char *>(buffer), size);
    }
    ContractRegistry registry;
};

TEST_F(RegistryContract, KeysAreCreatedWithTheirParentsAndOpenInAnyLetterCase) {
    // Starts nonzero, so the check for 0 below proves that a failed open clears the handle.
    uint32_t key = 7;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, registry.path("Missing").c_str(), 0, kAll, &key),
              kRegNotFound);
    EXPECT_EQ(key, 0u);

    uint32_t how = 0;
    // Only "A\B" is asked for. That "A" now exists as well is checked by the loop at the end.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, registry.path("A\\B").c_str(), 0, nullptr, 0, kAll,
                              nullptr, &key, &how),
              kRegSuccess);
    EXPECT_EQ(how, REG_CREATED_NEW_KEY);
    EXPECT_EQ(RegCloseKey(key), kRegSuccess);
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, registry.path("a\\b").c_str(), 0, nullptr, 0, kAll,
                              nullptr, &key, &how),
              kRegSuccess);
    EXPECT_EQ(how, REG_OPENED_EXISTING_KEY);
    EXPECT_EQ(RegCloseKey(key), kRegSuccess);

    for (const char *sub : {"A", "A\\B", "a\\B"}) {
        SCOPED_TRACE(sub);
        key = open(sub);
        EXPECT_NE(key, 0u);
        EXPECT_EQ(RegCloseKey(key), kRegSuccess);
    }
}

TEST_F(RegistryContract, ValuesKeepTheirTypeAndBytes) {
    const uint32_t key = open("V", true);
    ASSERT_NE(key, 0u);
    EXPECT_EQ(set(key, "text", REG_SZ, std::string("abc\0", 4)), kRegSuccess);
    EXPECT_EQ(set(key, "number", REG_DWORD, std::string("\xd6\xff\xff\xff", 4)), kRegSuccess);
    EXPECT_EQ(set(key, "bytes", REG_BINARY, std::string("\x01\x00\x02", 3)), kRegSuccess);
    EXPECT_EQ(set(key, nullptr, REG_SZ, std::string("default\0", 8)), kRegSuccess);

    // Expected texts holding a zero byte need an explicit length, or the literal would end there:
    // two characters for "1:" and eight for the default value make 10.
    const std::pair<const char *, std::string> cases[] = {
        {"text", std::string("1:abc\0", 6)},
        {"TEXT", std::string("1:abc\0", 6)}, // names ignore case
        {"number", "4:\xd6\xff\xff\xff"},
        {"bytes", std::string("3:\x01\x00\x02", 5)},
        {"", std::string("1:default\0", 10)}, // the empty name is the default value
        {"none", "status 2"},
    };
    for (const auto &[name, expected] : cases)
        EXPECT_EQ(get(key, name), expected) << name;
    EXPECT_EQ(get(key, nullptr), get(key, ""));

    // Rewriting a value replaces its type and bytes.
    EXPECT_EQ(set(key, "text", REG_DWORD, std::string("\x01\x00\x00\x00", 4)), kRegSuccess);
    EXPECT_EQ(get(key, "text"), std::string("4:\x01\x00\x00\x00", 6));
    EXPECT_EQ(RegCloseKey(key), kRegSuccess);
}

TEST_F(RegistryContract, QueriesGiveTheSizeAndAskForRoom) {
    const uint32_t key = open("Q", true);
    ASSERT_NE(key, 0u);
    ASSERT_EQ(set(key, "long", REG_SZ, std::string("0123456789\0", 11)), kRegSuccess);
    uint32_t type = 0, size = 0;
    // With no buffer the call only reports type and size, and succeeds although `size` went in as
    // 0.
    EXPECT_EQ(RegQueryValueExA(key, "long", nullptr, &type, nullptr, &size), kRegSuccess);
    EXPECT_EQ(type, uint32_t(REG_SZ));
    EXPECT_EQ(size, 11u);
    uint8_t small[4];
    // The last query left 11 in `size`, which would promise more room than the four bytes of
    // `small`.
    size = sizeof small;
    EXPECT_EQ(RegQueryValueExA(key, "long", nullptr, &type, small, &size), kRegMoreData);
    // The failed call still reports the full size, so a caller can allocate 11 bytes and ask
    // again.
    EXPECT_EQ(size, 11u);
    EXPECT_EQ(RegCloseKey(key), kRegSuccess);
}

TEST_F(RegistryContract, HandlesAndAccessRights) {
    // Creates the key and closes it, so the next open finds an existing key and gets query rights
    // alone.
    RegCloseKey(open("H", true));
    const uint32_t readOnly = open("H", false, KEY_QUERY_VALUE);
    ASSERT_NE(readOnly, 0u);
    EXPECT_EQ(set(readOnly, "v", REG_SZ, "x"), kRegAccessDenied);
    EXPECT_EQ(RegCloseKey(readOnly), kRegSuccess);
    // A closed handle is dead for closing, querying and setting alike. No key is opened in between
    // that could be given the same number.
    EXPECT_EQ(RegCloseKey(readOnly), kRegInvalidHandle);
    uint32_t type = 0, size = 0;
    EXPECT_EQ(RegQueryValueExA(readOnly, "v", nullptr, &type, nullptr, &size), kRegInvalidHandle);
    EXPECT_EQ(set(readOnly, "v", REG_SZ, "x"), kRegInvalidHandle);

    uint32_t key = 0;
    EXPECT_EQ(RegOpenKeyExA(0x80000005u, "Software", 0, kAll, &key), kRegInvalidHandle);
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, kAll, nullptr), kRegInvalidParameter);
    // The predefined roots are always open.
    EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), kRegSuccess);
    EXPECT_EQ(RegCloseKey(HKEY_CLASSES_ROOT), kRegSuccess);
}

TEST_F(RegistryContract, ValueNamesComeInTheirOrderAndGoWhenDeleted) {
    const uint32_t key = open("N", true);
    ASSERT_NE(key, 0u);
    for (const char *name : {"first", "second", "third"})
        ASSERT_EQ(set(key, name, REG_SZ, std::string("x\0", 2)), kRegSuccess);
    std::vector<std::string> names;
    EXPECT_EQ(RegEnumValueNames(key, &names), kRegSuccess);
    EXPECT_EQ(names, (std::vector<std::string>{"first", "second", "third"}));

    // Deleting ignores letter case, as lookup does. The second delete, in the name's own spelling,
    // therefore finds nothing.
    EXPECT_EQ(RegDeleteValueA(key, "SECOND"), kRegSuccess);
    EXPECT_EQ(RegDeleteValueA(key, "second"), kRegNotFound);
    // `names` still holds three entries here, so the call must replace the vector's content and
    // not append to it.
    EXPECT_EQ(RegEnumValueNames(key, &names), kRegSuccess);
    EXPECT_EQ(names, (std::vector<std::string>{"first", "third"}));
    EXPECT_EQ(get(key, "second"), "status 2");
    EXPECT_EQ(RegCloseKey(key), kRegSuccess);
    EXPECT_EQ(RegEnumValueNames(key, &names), kRegInvalidHandle);
}
} // namespace
