// The registry on Windows, over Qt's strings: the calls themselves are in
// registry_win_calls.cpp.
#include "platform/registry/Registry.h"

#include "platform/text/AnsiCodec.h"

namespace Registry {
int32_t RegEnumValueNames(uint32_t key, QList<QByteArray> *names) {
    std::vector<std::string> found;
    const int32_t status = RegEnumValueNames(key, &found);
    names->clear();
    for (const std::string &name : found)
        names->append(QByteArray(name.data(), qsizetype(name.size())));
    return status;
}

QByteArray textBytes(QStringView text) {
    return ansiEncode(text);
}

QString textFromBytes(QByteArrayView bytes) {
    return ansiDecode(bytes);
}
} // namespace Registry

// Windows keeps the registry itself; there is no store file.
void setRegistryStorePath(const QString &) {}
QString registryStorePath() {
    return QString();
}

RegistryBatch::RegistryBatch() = default;
RegistryBatch::~RegistryBatch() = default;
bool RegistryBatch::commit() {
    open_ = false;
    return true;
}
