#pragma once
// The note's rich text between the RTF codec and the editor: a flat list of runs, each
// with one character format. A '\n' inside a run's text is a paragraph break.
#include <QColor>
#include <QHashFunctions>
#include <QString>
#include <optional>
#include <vector>

struct RtfCharFormat {
    QString fontName;   // empty: the document's default font
    int halfPoints = 0; // font size in half points; 0: the default size
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    std::optional<QRgb> color; // nullopt: automatic (window text) colour
    bool operator==(const RtfCharFormat &) const = default;
};

inline size_t qHash(const RtfCharFormat &f, size_t seed = 0) noexcept {
    const int flags =
        f.bold | f.italic << 1 | f.underline << 2 | f.strike << 3 | (f.color ? 16 : 0);
    return qHashMulti(seed, f.fontName, f.halfPoints, flags, f.color.value_or(0));
}

struct RtfRun {
    QString text;
    int format = 0; // index into RtfContent::formats
};

struct RtfContent {
    std::vector<RtfCharFormat> formats;
    std::vector<RtfRun> runs;
    // The whole text, paragraph breaks as '\n'.
    QString plainText() const;
};
