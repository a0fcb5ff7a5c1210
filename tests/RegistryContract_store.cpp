// The contract tests' registry on systems without one: a store file in a temporary folder.
#include "RegistryContract.h"

#include "platform/registry/Registry.h"

#include <QTemporaryDir>

struct ContractRegistry::Place {
    QTemporaryDir folder;
};

ContractRegistry::ContractRegistry() : place_(std::make_unique<Place>()) {
    setRegistryStorePath(place_->folder.path() + QStringLiteral("/registry.txt"));
}

ContractRegistry::~ContractRegistry() {
    setRegistryStorePath(QString());
}

std::string ContractRegistry::path(const std::string &sub) const {
    return sub.empty() ? "Software\\Contract" : "Software\\Contract\\" + sub;
}
