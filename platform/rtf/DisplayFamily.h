#pragma once
// The font family the editor draws a note's font name in.
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <utility>

// Remembers what it found, for the formats of one piece of text.
class DisplayFamilies {
  public:
    DisplayFamilies() = default;
    // The families of the document's own font stay as named, installed or not: the toolkit
    // finds what it draws them in for the document anyway, once, and the text in them then
    // shares the document's font engine without a question to the font configuration.
    explicit DisplayFamilies(const QStringList &documentFamilies);

    // The name itself when it is an installed family, else the family the toolkit falls back
    // to for it (an alias's family, or the desktop's default). Text in fonts that are not
    // installed so shares the font engines of the few families that are, however many font
    // names a note has: each name of its own would be a font engine of its own, and the
    // toolkit's font cache sweeps all of its engines for every new one.
    QString of(const QString &name, bool italic);

  private:
    QHash<std::pair<QString, bool>, QString> cache_;
    // The installed families, case-folded; asking the font database about a name goes
    // through the desktop's font configuration, which takes as long as the fallback itself.
    QSet<QString> installed_;
    bool listed_ = false;
    QSet<QString> asNamed_; // case-folded
};

// The family the desktop's font configuration gives for a font name that is not installed;
// empty when it gives none.
QString fallbackFamily(const QString &name, bool italic);
