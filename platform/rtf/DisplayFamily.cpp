/*
 * Resolves a font name by the cheapest answer first: empty names and the document's own families
 * return unchanged, then cache_ answers, and only after that are installed families listed and
 * fallbackFamily() asked.
 */
#include "platform/rtf/DisplayFamily.h"

#include <QFontDatabase>

DisplayFamilies::DisplayFamilies(const QStringList &documentFamilies) {
    for (const QString &f : documentFamilies)
        asNamed_.insert(f.toCaseFolded());
}

QString DisplayFamilies::of(const QString &name, bool italic) {
    if (name.isEmpty()) return name;
    if (!asNamed_.isEmpty() && asNamed_.contains(name.toCaseFolded())) return name;
    const std::pair key(name, italic);
    if (auto it = cache_.constFind(key); it != cache_.cend()) return *it;
    if (!listed_) {
        listed_ = true;
        for (const QString &f : QFontDatabase::families())
            installed_.insert(f.toCaseFolded());
    }
    QString family = name;
    if (!installed_.contains(name.toCaseFolded())) {
        const QString fallback = fallbackFamily(name, italic);
        if (!fallback.isEmpty()) family = fallback;
    }
    // The name itself is stored when no fallback came, so that lookup isn't repeated.
    cache_.insert(key, family);
    return family;
}
