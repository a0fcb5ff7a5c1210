#include "platform/rtf/RtfParser.h"

#include <algorithm>

namespace rtf_reader {

void RtfParser::applyWord(RtfWordInfo info, bool hasParam, int value) {
    GroupState &s = state();
    RtfFormatKey &f = s.format;
    auto setFlag = [&](std::uint8_t flag, bool on) {
        f.flags = on ? (f.flags | flag) : (f.flags & ~flag);
    };
    const bool on = !hasParam || value != 0;
    switch (info.word) {
    case RtfWord::FontTable:
    case RtfWord::ColorTable:
        if (s.dest != Dest::Skip)
            s.dest = info.word == RtfWord::FontTable ? Dest::FontTable : Dest::ColorTable;
        break;
    case RtfWord::Skip:
        s.dest = Dest::Skip;
        break;
    case RtfWord::FieldInstruction:
        s.dest = parentDest() == Dest::Text ? Dest::FieldInstruction : Dest::Skip;
        instruction_.clear();
        break;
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
        s.resultDest = s.dest == Dest::Text ? Dest::Text : Dest::Skip;
        s.dest = Dest::Skip;
        break;
    case RtfWord::ObjectResult:
        s.dest = s.resultDest;
        s.resultDest = Dest::Skip;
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
            int *fields[] = {&picture_.width,      &picture_.height, &picture_.goalWidth,
                             &picture_.goalHeight, &picture_.scaleX, &picture_.scaleY};
            *fields[int(info.word) - int(RtfWord::PictureWidth)] = std::max(0, value);
        }
        break;
    case RtfWord::DefaultFont:
        out_.setDefaultFont(value);
        defaultFont_ = value;
        updateDefaultPage();
        break;
    case RtfWord::AnsiCodePage:
    case RtfWord::DocumentCharset: {
        const int page =
            RtfCodePages::indexOf(info.word == RtfWord::AnsiCodePage ? value : info.ch);
        documentPage_ = std::int8_t(page < 0 ? RtfCodePages::kAnsi : page);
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
        break;
    case RtfWord::VerticalUp:
    case RtfWord::VerticalDown:
        if (!hasParam || value != 0)
            f.vertical = info.word == RtfWord::VerticalUp ? RtfVertical::Super : RtfVertical::Sub;
        else
            f.vertical = RtfVertical::Baseline;
        break;
    case RtfWord::Caps:
        f.caps = on ? RtfCaps(info.ch) : RtfCaps::None;
        break;
    case RtfWord::Background:
        f.background = std::max(0, value);
        break;
    case RtfWord::ParagraphDefault:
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
            commitFont();
            tableFont_ = value;
        } else {
            f.font = value;
            s.page = fontPage(value);
        }
        break;
    case RtfWord::AssociatedFont:
        if (s.doubleByteRun && s.dest != Dest::FontTable) s.page = fontPage(value);
        break;
    case RtfWord::DoubleByteRun:
    case RtfWord::SingleByteRun:
        s.doubleByteRun = info.word == RtfWord::DoubleByteRun;
        break;
    case RtfWord::FontCharset:
        if (s.dest == Dest::FontTable) {
            const int codePage = rtfCharsetCodePage(value);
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
        if (s.dest == Dest::Text) text().softBreak(f);
        break;
    case RtfWord::Tab:
        character('\t');
        break;
    case RtfWord::Cell:
        if (s.dest == Dest::Text) out_.endCell();
        break;
    case RtfWord::Row:
        if (s.dest == Dest::Text) text().endRow(f);
        break;
    case RtfWord::NoteMark:
        if (s.dest == Dest::Text) putNoteMark();
        break;
    case RtfWord::FootnoteNumbering:
    case RtfWord::EndnoteNumbering:
        numbering_[info.word == RtfWord::EndnoteNumbering] = RtfNoteNumbering(info.ch);
        break;
    case RtfWord::FootnoteStart:
    case RtfWord::EndnoteStart:
        noteStart_[info.word == RtfWord::EndnoteStart] = std::clamp(value, 1, kMaxNoteNumber);
        break;
    case RtfWord::Char:
        character(info.ch);
        break;
    default:
        break;
    }
}
} // namespace rtf_reader
