/*
 * Carries out one RTF control word, already looked up as an RtfWordInfo, by changing the parser's
 * state. Character and paragraph words write to the innermost group's GroupState, and destination
 * words set its dest, which many later words test before they act. Font, colour and list table
 * words fill members shared by the whole document, so the order of words matters: a paragraph's
 * list is resolved from the list tables as they stand when its word is read. Words of rows and
 * cells go on to tableWord(), and words that stand for text reach the run builder through
 * character(), unicode() or paragraphBreak(). The helpers at the end resolve a list number, find
 * the paragraph an older numbering group belongs to, and look ahead in the bytes.
 */
#include "platform/rtf/RtfParser.h"

#include <algorithm>

namespace rtf_reader {

// The references s and f point into stack_, so they are not to be used after anything that pushes
// or pops a group. Most cases use value without asking hasParam; those where a bare word means
// something else ask for it.
void RtfParser::applyWord(RtfWordInfo info, bool hasParam, int value) {
    GroupState &s = state();
    RtfFormatKey &f = s.format;
    auto setFlag = [&](std::uint8_t flag, bool on) {
        f.flags = on ? (f.flags | flag) : (f.flags & ~flag);
    };
    // A bare switch word turns its property on and a 0 turns it off: \b and \b1 give bold, \b0
    // ends it.
    const bool on = !hasParam || value != 0;
    switch (info.word) {
    case RtfWord::FontTable:
    case RtfWord::ColorTable:
        // A group already being skipped stays skipped, so a table inside ignored content cannot
        // replace the document's fonts or colours.
        if (s.dest != Dest::Skip)
            s.dest = info.word == RtfWord::FontTable ? Dest::FontTable : Dest::ColorTable;
        break;
    case RtfWord::Skip:
        s.dest = Dest::Skip;
        break;
    case RtfWord::FieldInstruction:
        // The enclosing group's destination decides, not this group's own, which an earlier word
        // in the group may have changed already.
        s.dest = parentDest() == Dest::Text ? Dest::FieldInstruction : Dest::Skip;
        instruction_.clear();
        break;
    // endInstruction() stores stack_.size() - 1, the same expression compared here. An instruction
    // group ending at depth 3 stores 2, and a result group of that field, also at depth 3, matches
    // it and is skipped.
    case RtfWord::FieldResult:
        // Also inside {\*...}: the result is what the field shows, unless its instruction
        // already gave the text.
        s.dest = stack_.size() - 1 == shownField_ ? Dest::Skip : parentDest();
        break;
    case RtfWord::Picture:
        if (s.dest == Dest::Text) {
            s.dest = Dest::Picture;
            picture_ = RtfPicture{};
            pictureDepth_ = stack_.size();
            // A half-read byte of an earlier picture must not pair with this one's first hex
            // digit.
            nibble_ = -1;
        } else {
            s.dest = Dest::Skip;
        }
        break;
    case RtfWord::ShapePicture:
        // Readers that know the shape's picture read it; the \nonshppict beside it is for
        // those that do not.
        s.dest = parentDest() == Dest::Text ? Dest::Text : Dest::Skip;
        break;
    case RtfWord::Object:
        // The object's data is skipped, but resultDest keeps whether the object stood in text, for
        // \result to restore. An object within skipped content thus keeps its result skipped too.
        s.resultDest = s.dest == Dest::Text ? Dest::Text : Dest::Skip;
        s.dest = Dest::Skip;
        break;
    case RtfWord::ObjectResult:
        s.dest = s.resultDest;
        s.resultDest = Dest::Skip;
        break;
    case RtfWord::ListTable:
    case RtfWord::ListOverrideTable:
        s.dest = parentDest() == Dest::Text ? Dest::ListTable : Dest::Skip;
        // Both tables share Dest::ListTable; overrides_ tells the list words below which of the
        // two they are in.
        overrides_ = info.word == RtfWord::ListOverrideTable;
        break;
    case RtfWord::List:
        if (s.dest == Dest::ListTable && !overrides_) listLevels_.clear();
        break;
    case RtfWord::ListLevel:
        // Lists have nine levels.
        if (s.dest == Dest::ListTable && !overrides_ && listLevels_.size() < 9)
            listLevels_.emplace_back();
        break;
    case RtfWord::ListOverride:
        if (s.dest == Dest::ListTable && overrides_) overrideStarts_.clear();
        break;
    case RtfWord::ListOverrideLevel:
        // An entry's position is its level, so a level that gives no start still needs its
        // kNoStart entry to keep later ones in place.
        if (s.dest == Dest::ListTable && overrides_ && overrideStarts_.size() < 9)
            overrideStarts_.push_back(kNoStart);
        break;
    case RtfWord::LevelStart:
        // Word processors number from 0 to 32767.
        if (s.dest != Dest::ListTable) break;
        if (!overrides_ && !listLevels_.empty())
            listLevels_.back().start = std::clamp(value, 0, 32767);
        else if (overrides_ && !overrideStarts_.empty())
            overrideStarts_.back() = std::clamp(value, 0, 32767);
        break;
    case RtfWord::LevelNumberFormat:
        if (s.dest == Dest::ListTable && !listLevels_.empty()) {
            // Numbers not named here, such as 0 or 5, count as Decimal.
            RtfListStyle style = RtfListStyle::Decimal;
            if (value == 1) style = RtfListStyle::UpperRoman;
            if (value == 2) style = RtfListStyle::LowerRoman;
            if (value == 3) style = RtfListStyle::UpperAlpha;
            if (value == 4) style = RtfListStyle::LowerAlpha;
            if (value == 23) style = RtfListStyle::Bullet;
            if (value == 255) style = RtfListStyle::None;
            listLevels_.back().style = style;
        }
        break;
    case RtfWord::ListId:
        // In the list table this stores a copy of the levels read so far, so they have to come
        // before the list's number. In the override table it only notes which list the override
        // refers to, until \ls completes the entry.
        if (s.dest == Dest::ListTable) {
            if (overrides_)
                overrideList_ = value;
            else
                lists_.insert(value, listLevels_);
        }
        break;
    case RtfWord::ParagraphList:
        if (s.dest == Dest::ListTable && overrides_) {
            listOfOverride_.insert(value, overrideList_);
            startsOfOverride_.insert(value, overrideStarts_);
        } else if (s.dest == Dest::Text) {
            // At least 1, because resolveList() leaves 0 and negative numbers alone: they mean no
            // list or older numbering.
            s.para.listId = std::max(1, value);
            resolveList(s.para);
        }
        break;
    case RtfWord::ParagraphListLevel:
        if (s.dest == Dest::Text) {
            // The list and level words may come in either order: with no list number yet,
            // resolveList() returns at once and the level waits for \ls to resolve it.
            s.para.listLevel = std::clamp(value, 0, 8);
            resolveList(s.para);
        }
        break;
    case RtfWord::ListText:
        // The number a list item's text gives, for readers without lists: this reader
        // numbers the item itself when the paragraph is in a list, or its list follows
        // (the paragraph's own words come after this group).
        if (s.para.list != RtfListStyle::None || (!listOfOverride_.isEmpty() && followedBy("\\ls")))
            s.dest = Dest::Skip;
        break;
    case RtfWord::OldNumberText:
        if (s.para.listId < 0 || followedBy("\\pnlvl")) s.dest = Dest::Skip;
        break;
    case RtfWord::OldNumbering:
        s.dest = parentDest() == Dest::Text ? Dest::OldNumbering : Dest::Skip;
        break;
    case RtfWord::OldNumberingKind:
    case RtfWord::OldNumberingLevel:
    case RtfWord::OldNumberingStyle:
    case RtfWord::OldNumberingContinue:
    case RtfWord::OldNumberingStart:
        // These words change the paragraph outside the numbering group, found by
        // numberedParagraph(). The continue and start words break out early and so never reach the
        // list number set at the end, which is derived from the style.
        if (s.dest == Dest::OldNumbering) {
            RtfParaKey &p = numberedParagraph();
            if (info.word == RtfWord::OldNumberingContinue) {
                p.list = RtfListStyle::None;
                p.listId = p.listLevel = 0;
                p.listStart = 1;
                break;
            }
            if (info.word == RtfWord::OldNumberingStart) {
                p.listStart = std::clamp(value, 0, 32767);
                break;
            }
            if (info.word == RtfWord::OldNumberingKind) {
                p.list = RtfListStyle(info.ch);
            } else if (info.word == RtfWord::OldNumberingLevel) {
                // A level alone makes the paragraph numbered, as Decimal until a style word comes.
                // Levels count from 1 in the file and from 0 here: 1 gives 0, 9 gives 8, and
                // anything beyond is clamped.
                if (p.list == RtfListStyle::None) p.list = RtfListStyle::Decimal;
                p.listLevel = std::clamp(value - 1, 0, 8);
            } else if (p.list != RtfListStyle::Bullet) {
                // A bullet stays a bullet when a number style follows it.
                p.list = RtfListStyle(info.ch);
            }
            // Items numbered alike are one list.
            p.listId = kRtfOldList - int(p.list);
        }
        break;
    case RtfWord::PictureKind:
        if (s.dest == Dest::Picture) {
            picture_.kind = RtfPicture::Kind(info.ch);
            // Metafiles and bitmaps name their mapping mode or bitmap type.
            const bool mode = picture_.kind == RtfPicture::Kind::Wmf ||
                              picture_.kind == RtfPicture::Kind::Dib ||
                              picture_.kind == RtfPicture::Kind::Bitmap;
            picture_.metafileMode = mode ? std::max(0, value) : 0;
        }
        break;
    case RtfWord::PictureWidth:
    case RtfWord::PictureHeight:
    case RtfWord::PictureGoalWidth:
    case RtfWord::PictureGoalHeight:
    case RtfWord::PictureScaleX:
    case RtfWord::PictureScaleY:
        if (s.dest == Dest::Picture) {
            // The index is the word's distance from PictureWidth, so the six enumerators must stay
            // consecutive and in this order; otherwise a size lands in the wrong field.
            int *fields[] = {&picture_.width,      &picture_.height, &picture_.goalWidth,
                             &picture_.goalHeight, &picture_.scaleX, &picture_.scaleY};
            *fields[int(info.word) - int(RtfWord::PictureWidth)] = std::max(0, value);
        }
        break;
    case RtfWord::DefaultFont:
        out_.setDefaultFont(value);
        defaultFont_ = value;
        // The font table may not have been read yet; commitFont() updates the page again when it
        // stores a page for this font.
        updateDefaultPage();
        break;
    case RtfWord::AnsiCodePage:
    case RtfWord::DocumentCharset: {
        const int page =
            RtfCodePages::indexOf(info.word == RtfWord::AnsiCodePage ? value : info.ch);
        documentPage_ = std::int8_t(page < 0 ? RtfCodePages::kAnsi : page);
        // documentPage_ serves fonts without a page of their own, perhaps the default font too.
        // Groups at kDefaultFontPage follow the change at once through pageIndex(), while a group
        // whose font word was already read keeps the page it got then.
        updateDefaultPage();
        break;
    }
    case RtfWord::UnicodeSkip:
        s.unicodeSkip = std::max(0, value);
        break;
    case RtfWord::Unicode:
        unicode(value);
        break;
    case RtfWord::Plain:
        // The format, page and double-byte mark go back together: a page left from the former font
        // would decode the following bytes wrongly.
        f = RtfFormatKey{};
        s.page = kDefaultFontPage;
        s.doubleByteRun = false;
        break;
    case RtfWord::Bold:
        setFlag(RtfFormatKey::Bold, on);
        break;
    case RtfWord::Italic:
        setFlag(RtfFormatKey::Italic, on);
        break;
    case RtfWord::Underline:
    case RtfWord::UnderlineNone:
        setFlag(RtfFormatKey::Underline, on && info.word == RtfWord::Underline);
        f.underline = on ? RtfUnderline(info.ch) : RtfUnderline::Single;
        break;
    case RtfWord::Hidden:
        setFlag(RtfFormatKey::Hidden, on);
        break;
    case RtfWord::Vertical:
        f.vertical = RtfVertical(info.ch);
        f.offset = 0;
        break;
    case RtfWord::VerticalUp:
    case RtfWord::VerticalDown: {
        // In half points, 3 points when the word has no number; a negative one goes the
        // other way.
        const int by = (hasParam ? value : 6) * (info.word == RtfWord::VerticalUp ? 1 : -1);
        f.vertical = by > 0   ? RtfVertical::Super
                     : by < 0 ? RtfVertical::Sub
                              : RtfVertical::Baseline;
        f.offset = std::min(by < 0 ? -by : by, kMaxOffset);
        break;
    }
    case RtfWord::Caps:
        f.caps = on ? RtfCaps(info.ch) : RtfCaps::None;
        break;
    case RtfWord::Background:
        f.background = std::max(0, value);
        break;
    case RtfWord::ParagraphDefault:
        // This replaces the whole paragraph state, list and table membership included, so words
        // setting those have to follow it.
        s.para = RtfParaKey{};
        break;
    case RtfWord::Align:
        s.para.align = RtfAlign(info.ch);
        break;
    case RtfWord::LeftIndent:
        s.para.leftIndent = value;
        break;
    case RtfWord::RightIndent:
        s.para.rightIndent = value;
        break;
    case RtfWord::FirstIndent:
        s.para.firstIndent = value;
        break;
    case RtfWord::SpaceBefore:
        s.para.spaceBefore = std::max(0, value);
        break;
    case RtfWord::SpaceAfter:
        s.para.spaceAfter = std::max(0, value);
        break;
    case RtfWord::RightToLeftParagraph:
    case RtfWord::LeftToRightParagraph:
        s.para.rightToLeft = info.word == RtfWord::RightToLeftParagraph;
        break;
    case RtfWord::TabKind:
        tabKind_ = RtfTabKind(info.ch);
        break;
    case RtfWord::TabStop:
        if (s.dest == Dest::Text && value >= 0)
            s.para.tabs = out_.addTab(s.para.tabs, {value, tabKind_});
        // A kind holds for one stop only, so it is reset even when the stop itself was not added.
        tabKind_ = RtfTabKind::Left;
        break;
    case RtfWord::Strike:
        setFlag(RtfFormatKey::Strike, on);
        break;
    case RtfWord::Color:
        f.color = std::max(0, value);
        break;
    case RtfWord::Font:
        if (s.dest == Dest::FontTable) {
            // commitFont() files the collected name and page under tableFont_, so it has to run
            // before the number changes to the new entry's.
            commitFont();
            tableFont_ = value;
        } else {
            f.font = value;
            s.page = fontPage(value);
        }
        break;
    case RtfWord::AssociatedFont:
        // Only the decoding page changes, not the font in the format, and only if \dbch came
        // before this word.
        if (s.doubleByteRun && s.dest != Dest::FontTable) s.page = fontPage(value);
        break;
    case RtfWord::DoubleByteRun:
    case RtfWord::SingleByteRun:
        s.doubleByteRun = info.word == RtfWord::DoubleByteRun;
        break;
    case RtfWord::FontCharset:
        if (s.dest == Dest::FontTable) {
            const int codePage = rtfCharsetCodePage(value);
            // With -1, commitFont() stores a page only if the font's name gives one.
            entryPage_ = codePage ? RtfCodePages::indexOf(codePage) : -1;
        }
        break;
    case RtfWord::FontCodePage:
        if (s.dest == Dest::FontTable) entryPage_ = RtfCodePages::indexOf(value);
        break;
    case RtfWord::FontSize:
        f.halfPoints = hasParam ? std::max(0, value) : kRtfDefaultHalfPoints;
        break;
    case RtfWord::Red:
    case RtfWord::Green:
    case RtfWord::Blue:
        if (s.dest == Dest::ColorTable) {
            // Red, Green and Blue must stay consecutive enumerators, as their distance from Red is
            // the index.
            rgb_[int(info.word) - int(RtfWord::Red)] = std::clamp(value, 0, 255);
            colorSet_ = true;
        }
        break;
    case RtfWord::Par:
    case RtfWord::Line:
        paragraphBreak();
        break;
    case RtfWord::Sect:
    case RtfWord::Page:
        if (s.dest == Dest::Text) {
            text().softBreak(f);
            // Has to follow text(), which sets the paragraph tested here. Outside a table, the
            // break ends the tables still open; at a paragraph start with three open, the cells at
            // depths 2 and 1 each get their closing paragraph before the outermost table is
            // dropped.
            if (!out_.paragraph().inTable) closeTables(0, 1);
        }
        break;
    case RtfWord::Tab:
        character('\t');
        break;
    case RtfWord::Cell:
    case RtfWord::Row:
    case RtfWord::InTable:
    case RtfWord::NestedCell:
    case RtfWord::Nesting:
    case RtfWord::NestedRow:
    case RtfWord::NestedTableProps:
    case RtfWord::RowDefaults:
    case RtfWord::RowLeft:
    case RtfWord::CellRight:
    case RtfWord::CellMerge:
    case RtfWord::CellBorder:
    case RtfWord::RowBorder:
    case RtfWord::OtherBorder:
    case RtfWord::BorderStyle:
    case RtfWord::BorderWidth:
    case RtfWord::BorderColor:
        // No destination test here: tableWord() makes its own, since a row's definition is also
        // read in Dest::TableRow.
        tableWord(info, value);
        break;
    case RtfWord::NoteMark:
        if (s.dest == Dest::Text) putNoteMark();
        break;
    case RtfWord::FootnoteNumbering:
    case RtfWord::EndnoteNumbering:
        // Index 0 is for footnotes and 1 for endnotes, as in putNoteMark().
        numbering_[info.word == RtfWord::EndnoteNumbering] = RtfNoteNumbering(info.ch);
        break;
    case RtfWord::FootnoteStart:
    case RtfWord::EndnoteStart:
        // putNoteMark() adds the notes so far to this start: set to 5 after two footnotes, the
        // next one is 7.
        noteStart_[info.word == RtfWord::EndnoteStart] = std::clamp(value, 1, kMaxNoteNumber);
        break;
    case RtfWord::Char:
        character(info.ch);
        break;
    default:
        break;
    }
}
// Works out the paragraph's style and start from its list number and level, afresh on each call.
// The path is \ls number to list to level; a number the override table lacks leaves the paragraph
// without a list.
void RtfParser::resolveList(RtfParaKey &para) const {
    if (para.listId <= 0) return; // none, or numbered the older way
    para.list = RtfListStyle::None;
    para.listStart = 1;
    const auto list = listOfOverride_.constFind(para.listId);
    if (list == listOfOverride_.cend()) return;
    const auto levels = lists_.constFind(*list);
    if (levels == lists_.cend() || levels->empty()) {
        // The override is known but its list has no levels to read, so the item is still numbered,
        // plainly and from 1.
        para.list = RtfListStyle::Decimal;
    } else {
        // A level deeper than the list defines takes the list's last one: level 3 of a list with
        // one level uses index 0.
        const ListLevel &level =
            (*levels)[std::min(std::size_t(para.listLevel), levels->size() - 1)];
        para.list = level.style;
        para.listStart = level.start;
    }
    // An override may start a level's numbers anew.
    const auto starts = startsOfOverride_.constFind(para.listId);
    // Unlike the list's levels, starts are not stretched to deeper levels. With starts {kNoStart,
    // 5}, level 1 starts at 5, while levels 0 and 2 keep the list's own start.
    const std::size_t level = std::size_t(para.listLevel);
    if (starts != startsOfOverride_.cend() && level < starts->size() &&
        (*starts)[level] != kNoStart)
        para.listStart = (*starts)[level];
}

// Goes outward past nested numbering groups to the first group with another destination, since a
// change to a numbering group's own paragraph state would not reach the text after it. The
// reference points into stack_ and lasts only until the stack changes.
RtfParaKey &RtfParser::numberedParagraph() {
    for (auto it = stack_.rbegin(); it != stack_.rend(); ++it)
        if (it->dest != Dest::OldNumbering) return it->para;
    return stack_.front().para;
}

// Whether the word (with a number after it) comes soon after, in the paragraph's own
// words; a look ahead of a few hundred bytes, not a parse.
bool RtfParser::followedBy(std::string_view word) const {
    // Bounds the cost of each look; a word farther away counts as absent.
    constexpr std::ptrdiff_t kLookAhead = 1024;
    const std::string_view ahead(p_, std::size_t(std::min(end_ - p_, kLookAhead)));
    for (std::size_t at = ahead.find(word); at != std::string_view::npos;
         at = ahead.find(word, at + 1)) {
        const std::size_t next = at + word.size();
        // The digit keeps \ls from matching longer words that begin alike: \ls2 counts, \lsfoo
        // does not, and neither does a match at the very end of the window. \pnlvl is accepted
        // without one because its variants continue with letters, as in \pnlvlblt.
        if (next < ahead.size() &&
            ((ahead[next] >= '0' && ahead[next] <= '9') || word == "\\pnlvl"))
            return true;
    }
    return false;
}
} // namespace rtf_reader
