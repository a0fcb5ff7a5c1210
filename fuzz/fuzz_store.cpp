// Registry store fuzz target: any bytes either parse into a store or are refused with a
// reason; a parsed store written out parses again into the same keys and values, and
// writing that one gives the same bytes.
#include "platform/registry/RegistryStore.h"

#include <cstdio>
#include <cstdlib>

namespace {
[[noreturn]] void fail(const char *what, const QByteArray &written) {
    std::fprintf(stderr, "registry store round trip broken: %s\nwritten:\n%.600s\n", what,
                 written.constData());
    std::abort();
}

bool sameValues(const RegistryStore &a, const RegistryStore &b) {
    if (a.keys.size() != b.keys.size()) return false;
    for (const auto &[folded, key] : a.keys) {
        const RegistryKey *other = b.key(key.path);
        if (!other || other->path != key.path || other->values.size() != key.values.size())
            return false;
        for (size_t i = 0; i < key.values.size(); ++i) {
            const RegistryValue &x = key.values[i], &y = other->values[i];
            if (x.name != y.name || x.type != y.type || x.data != y.data) return false;
        }
    }
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    QString error;
    const std::optional<RegistryStore> store = parseRegistryStore(
        QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)), &error);
    if (!store) {
        if (error.isEmpty()) fail("refused without a reason", {});
        return 0;
    }
    const QByteArray written = serializeRegistryStore(*store);
    QString againError;
    const std::optional<RegistryStore> again = parseRegistryStore(written, &againError);
    if (!again) fail(qPrintable(QStringLiteral("refused its own output: ") + againError), written);
    if (!sameValues(*store, *again)) fail("keys or values changed", written);
    if (serializeRegistryStore(*again) != written) fail("written twice differently", written);
    return 0;
}
