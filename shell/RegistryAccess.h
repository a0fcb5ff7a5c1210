#pragma once
// The registry helpers: two that work on an open key and three that open or create a key under
// a root, do one thing and close it again. None reports a failure except through a status the
// callers do not look at; the callers judge by what they read back.
#include "platform/registry/Registry.h"

#include <QString>
#include <cstdint>
#include <variant>

// A value read back: nothing, a text (with its stored terminating NUL as the last character)
// or a 32-bit integer.
using RegReadResult = std::variant<std::monostate, QString, int32_t>;
// A value to write: a text or a number, converted to the type written.
using RegWriteValue = std::variant<QString, int32_t>;

// How a read result compares with the empty text "": nothing is equal, a text only when it has
// no characters, an integer never.
bool equalsEmptyText(const RegReadResult &value);

// Every key is opened or created for query, set, create-subkey, enumerate, notify and link.
inline constexpr uint32_t kRegAccessAll = 0x3F;

int32_t WriteRegValue(uint32_t key, const QString &name, int32_t type, const RegWriteValue &value);
int32_t ReadRegValue(uint32_t key, const QString &name, RegReadResult &result);
RegReadResult GetRegValue(uint32_t root, const QString &subKey, const QString &name);
void CreateRegKey(uint32_t root, const QString &subKey);
void SetRegValue(uint32_t root, const QString &subKey, const QString &name,
                 const RegWriteValue &value, int32_t type);
