#pragma once
// The note's rich text between the RTF codec and the editor: a flat list of runs, each
// with one character format. A '\n' inside a run's text is a paragraph break.
#include <QColor>
#include <QString>
#include <optional>
#include <vector>

struct RtfCharFormat {
    QString fontName;                // empty: the document's default font
    int halfPoints = 0;              // font size in half points; 0: the default size
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    std::optional<QRgb> color;       // nullopt: automatic (window text) colour
    bool operator==(const RtfCharFormat &) const = default;
};

struct RtfRun {
    QString text;
    int format = 0;                  // index into RtfContent::formats
};

struct RtfContent {
    std::vector<RtfCharFormat> formats;
    std::vector<RtfRun> runs;
    // The whole text, paragraph breaks as '\n'.
    QString plainText() const;
};
