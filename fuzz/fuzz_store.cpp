// Registry store fuzz target: any bytes either parse into a store or are refused with a
// reason; a parsed store written out parses again into the same keys and values, and
// writing that one gives the same bytes. The bounds hold as well: under small limits (so
// that the fuzzer reaches them) no accepted store is larger, deeper or holds more key-path
// characters than they allow.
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

void checkBounds(QByteArrayView bytes) {
    const RegistryStoreLimits small{512, 4};
    QString error;
    const std::optional<RegistryStore> store = parseRegistryStore(bytes, &error, small);
    if (!store) {
        if (error.isEmpty()) fail("refused without a reason under small limits", {});
        return;
    }
    if (bytes.size() > small.maxBytes) fail("a store over the size bound was accepted", {});
    if (keyPathCharacters(*store) > small.maxBytes)
        fail("a store whose keys exceed the bound was accepted", serializeRegistryStore(*store));
    for (const auto &[folded, key] : store->keys)
        if (key.path.count(u'\\') > small.maxDepth)
            fail("a key deeper than the bound was accepted", serializeRegistryStore(*store));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    checkBounds(bytes);
    QString error;
    const std::optional<RegistryStore> store = parseRegistryStore(bytes, &error);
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
