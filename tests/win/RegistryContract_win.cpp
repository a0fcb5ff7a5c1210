// The contract tests' registry on Windows: a key below HKEY_CURRENT_USER\Software, removed
// with everything in it when the test ends.
#include "../RegistryContract.h"

#include <windows.h>

namespace {
constexpr const char *kKey = "Software\\StikoraContract";
}

struct ContractRegistry::Place {};

ContractRegistry::ContractRegistry() : place_(std::make_unique<Place>()) {
    RegDeleteTreeA(HKEY_CURRENT_USER, kKey);
}

ContractRegistry::~ContractRegistry() {
    RegDeleteTreeA(HKEY_CURRENT_USER, kKey);
}

std::string ContractRegistry::path(const std::string &sub) const {
    return sub.empty() ? std::string(kKey) : std::string(kKey) + '\\' + sub;
}
