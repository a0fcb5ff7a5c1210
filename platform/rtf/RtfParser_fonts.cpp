#include "platform/rtf/RtfParser.h"

#include <utility>

namespace rtf_reader {

int RtfParser::pageIndex() const {
    const GroupState &s = stack_.back();
    if (s.dest == Dest::FontTable)
        // A font's name is in its own code page; a symbol font's name in the document's.
        return entryPage_ >= 0 && !RtfCodePages::symbolic(entryPage_) ? entryPage_ : documentPage_;
    return s.page == kDefaultFontPage ? defaultPage_ : s.page;
}

void RtfParser::commitFont() {
    QString name = fontName_.trimmed();
    fontName_.clear();
    int page = std::exchange(entryPage_, -1);
    // The Symbol, Wingdings and Webdings fonts by name, or a nameless symbol font; other symbol
    // fonts (pictures, dingbats) keep their bytes' letters.
    if (isSymbolFontName(name))
        page = RtfCodePages::kSymbol;
    else if (isWingdingsFontName(name))
        page = RtfCodePages::kWingdings;
    else if (isWebdingsFontName(name))
        page = RtfCodePages::kWebdings;
    else if (page == RtfCodePages::kSymbol && !name.isEmpty())
        page = RtfCodePages::kAnsi;
    if (page >= 0) {
        fontPages_.insert(tableFont_, std::int8_t(page));
        if (tableFont_ == defaultFont_) updateDefaultPage();
    }
    if (!name.isEmpty()) out_.addFont(tableFont_, std::move(name));
}
} // namespace rtf_reader
