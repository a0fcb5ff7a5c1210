#include "platform/rtf/DisplayFamily.h"

#include <fontconfig/fontconfig.h>
#include <memory>

// The toolkit finds a missing family's fallback through the same configuration, but keeps a
// font engine for every name it was asked for: thousands of them fill the heap.
QString fallbackFamily(const QString &name, bool italic) {
    using Pattern = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;
    const Pattern request(FcPatternCreate(), FcPatternDestroy);
    if (!request) return {};
    const QByteArray utf8 = name.toUtf8();
    FcPatternAddString(request.get(), FC_FAMILY, reinterpret_cast<const FcChar8 *>(utf8.data()));
    if (italic) FcPatternAddInteger(request.get(), FC_SLANT, FC_SLANT_ITALIC);
    FcConfigSubstitute(nullptr, request.get(), FcMatchPattern);
    FcDefaultSubstitute(request.get());
    FcResult result = FcResultNoMatch;
    const Pattern match(FcFontMatch(nullptr, request.get(), &result), FcPatternDestroy);
    FcChar8 *family = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FAMILY, 0, &family) != FcResultMatch)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char *>(family));
}
