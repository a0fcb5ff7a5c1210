#include "platform/rtf/RtfDocument.h"

#include "platform/rtf/DisplayFamily.h"
#include "platform/rtf/DocumentFragments.h"
#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfTables.h"
#include "platform/rtf/RtfWriter.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <climits>
#include <cstring>
#include <map>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace {
// The note's own font name; the format's font families name the family it is drawn in.
constexpr int kFontNameKey = QTextFormat::UserProperty + 1;
// An underline the editor draws as another kind (a double one as a single line, say).
constexpr int kUnderlineKindKey = QTextFormat::UserProperty + 2;
// Hidden text is an object of no size whose property holds the text. A paragraph mark in it
// joins its paragraph to the next, as word processors show it: the text keeps the mark, and
// the object the layout of each paragraph such a mark begins (a QList<RtfParaFormat>).
constexpr int kHiddenObject = QTextFormat::UserObject + 1;
constexpr int kHiddenTextKey = QTextFormat::UserProperty + 3;
constexpr int kHiddenLayoutsKey = QTextFormat::UserProperty + 7;
// A hidden mark that ends a cell still ends it; the cell's last paragraph keeps that its
// mark was hidden (in its block format, so that text typed in it is not hidden).
constexpr int kHiddenCellMarkKey = QTextFormat::UserProperty + 10;
// A picture's bytes as the note had them, with their kind and sizes, beside the image the
// editor shows.
constexpr int kPictureKey = QTextFormat::UserProperty + 4;
// A list's first number, where it is not 1 (the toolkit numbers every list from 1 before
// 6.6, and shows this number from then on).
constexpr int kListStartKey = QTextFormat::UserProperty + 5;
// Text raised or lowered by a length of its own (in half points; below 0: lowered), which
// the editor shows as superscript or subscript.
constexpr int kVerticalOffsetKey = QTextFormat::UserProperty + 6;
// Lengths: the document's pixels are the screen's logical pixels, 15 twips each at 96 DPI.
constexpr double kTwipsPerPixel = 15.0;
// The space above and below a paragraph as the note had it (in twips), where it is more than
// the editor shows (kMaxSpacingTwips).
constexpr int kSpaceBeforeKey = QTextFormat::UserProperty + 8;
constexpr int kSpaceAfterKey = QTextFormat::UserProperty + 9;
// The largest sizes the editor shows. The toolkit's layout keeps lengths in fixed point and
// stops answering once one line or object nears about 8 million pixels (a picture or a space
// ten million pixels high followed by text never finishes, and lengths past 33 million wrap
// round to negative heights), while any RTF length may be up to 2^31 twips. So a picture is
// shown at most 16384 pixels on a side, its shape kept, and the space above or below a
// paragraph at most 22 inches (a tall page); the note keeps the lengths it read and writes
// them back as they were. Indents and tab stops are horizontal and do not stall the layout.
constexpr double kMaxPictureSide = 16384;
constexpr int kMaxSpacingTwips = 31680;
// Pictures one after the other are shown at their size until, together, they would be this
// tall; those after them are shown at most kCrowdedPictureSide on a side, their shape kept.
// The layout counts a text's height only up to 33 million pixels (lengths in fixed point),
// and a few thousand pictures at the largest would pass that. The sizes read are written back.
constexpr double kPicturesHeight = 16'000'000;
constexpr double kCrowdedPictureSide = 16;

QTextCharFormat::UnderlineStyle drawnUnderline(RtfUnderline kind) {
    switch (kind) {
    case RtfUnderline::Dotted:
    case RtfUnderline::ThickDotted:
        return QTextCharFormat::DotLine;
    case RtfUnderline::Dash:
    case RtfUnderline::LongDash:
    case RtfUnderline::ThickDash:
    case RtfUnderline::ThickLongDash:
        return QTextCharFormat::DashUnderline;
    case RtfUnderline::DashDot:
    case RtfUnderline::ThickDashDot:
        return QTextCharFormat::DashDotLine;
    case RtfUnderline::DashDotDot:
    case RtfUnderline::ThickDashDotDot:
        return QTextCharFormat::DashDotDotLine;
    case RtfUnderline::Wave:
    case RtfUnderline::DoubleWave:
    case RtfUnderline::HeavyWave:
        return QTextCharFormat::WaveUnderline;
    default:
        return QTextCharFormat::SingleUnderline;
    }
}

RtfUnderline underlineOf(const QTextCharFormat &fmt) {
    const QTextCharFormat::UnderlineStyle style = fmt.underlineStyle();
    if (fmt.hasProperty(kUnderlineKindKey)) {
        const auto kind = RtfUnderline(fmt.intProperty(kUnderlineKindKey));
        // A kind the user's own underline since replaced is no longer the text's.
        if (drawnUnderline(kind) == style) return kind;
    }
    switch (style) {
    case QTextCharFormat::DotLine:
        return RtfUnderline::Dotted;
    case QTextCharFormat::DashUnderline:
        return RtfUnderline::Dash;
    case QTextCharFormat::DashDotLine:
        return RtfUnderline::DashDot;
    case QTextCharFormat::DashDotDotLine:
        return RtfUnderline::DashDotDot;
    case QTextCharFormat::WaveUnderline:
    case QTextCharFormat::SpellCheckUnderline:
        return RtfUnderline::Wave;
    default:
        return RtfUnderline::Single;
    }
}

void setFontName(QTextCharFormat &fmt, const QString &name, DisplayFamilies &families) {
    fmt.setFontFamilies({families.of(name, fmt.fontItalic())});
    // The name as a string of its own also keeps the document's hash of formats useful: it
    // sees a family list only by its length.
    fmt.setProperty(kFontNameKey, name);
}

QTextCharFormat toTextFormat(const RtfCharFormat &f, DisplayFamilies &families) {
    QTextCharFormat fmt;
    if (f.halfPoints > 0) fmt.setFontPointSize(f.halfPoints / 2.0);
    if (f.bold) fmt.setFontWeight(QFont::Bold);
    if (f.italic) fmt.setFontItalic(true);
    if (f.underline) fmt.setFontUnderline(true);
    if (f.underline && f.underlineKind != RtfUnderline::Single) {
        fmt.setUnderlineStyle(drawnUnderline(f.underlineKind));
        fmt.setProperty(kUnderlineKindKey, int(f.underlineKind));
    }
    if (f.strike) fmt.setFontStrikeOut(true);
    if (f.color)
        fmt.setForeground(QBrush(QColor(*f.color)));
    else
        fmt.clearForeground();
    if (f.background) fmt.setBackground(QBrush(QColor(*f.background)));
    if (f.vertical == RtfVertical::Super)
        fmt.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    if (f.vertical == RtfVertical::Sub) fmt.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (f.vertical != RtfVertical::Baseline && f.verticalOffset > 0)
        fmt.setProperty(kVerticalOffsetKey,
                        f.vertical == RtfVertical::Super ? f.verticalOffset : -f.verticalOffset);
    if (f.caps == RtfCaps::All) fmt.setFontCapitalization(QFont::AllUppercase);
    if (f.caps == RtfCaps::Small) fmt.setFontCapitalization(QFont::SmallCaps);
    // An empty name or size leaves the document's default in charge.
    if (!f.fontName.isEmpty()) setFontName(fmt, f.fontName, families);
    return fmt;
}

} // namespace

QString fontNameOf(const QTextCharFormat &fmt) {
    if (fmt.hasProperty(kFontNameKey)) return fmt.stringProperty(kFontNameKey);
    const QStringList families = fmt.property(QTextFormat::FontFamilies).toStringList();
    if (!families.isEmpty()) return families.first();
    return fmt.stringProperty(QTextFormat::FontFamily);
}

void setFontName(QTextCharFormat &fmt, const QString &name) {
    DisplayFamilies families;
    setFontName(fmt, name, families);
}

namespace {
RtfCharFormat fromTextFormat(const QTextCharFormat &fmt) {
    RtfCharFormat f;
    f.fontName = fontNameOf(fmt);
    if (fmt.hasProperty(QTextFormat::FontPointSize))
        f.halfPoints = qRound(fmt.doubleProperty(QTextFormat::FontPointSize) * 2);
    f.bold = fmt.fontWeight() >= QFont::Bold;
    f.italic = fmt.fontItalic();
    const QTextCharFormat::UnderlineStyle style = fmt.underlineStyle();
    f.underline = fmt.fontUnderline() || (style != QTextCharFormat::NoUnderline &&
                                          style != QTextCharFormat::SingleUnderline);
    if (f.underline) f.underlineKind = underlineOf(fmt);
    f.strike = fmt.fontStrikeOut();
    const QBrush fg = fmt.foreground();
    if (fg.style() != Qt::NoBrush) f.color = fg.color().rgb();
    const QBrush bg = fmt.background();
    if (bg.style() != Qt::NoBrush && bg.color().alpha() > 0) f.background = bg.color().rgb();
    if (fmt.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        f.vertical = RtfVertical::Super;
    if (fmt.verticalAlignment() == QTextCharFormat::AlignSubScript) f.vertical = RtfVertical::Sub;
    // An offset in the other direction than the text now goes is no longer the text's.
    if (const int by = fmt.intProperty(kVerticalOffsetKey);
        (by > 0 && f.vertical == RtfVertical::Super) || (by < 0 && f.vertical == RtfVertical::Sub))
        f.verticalOffset = by > 0 ? by : -by;
    if (fmt.fontCapitalization() == QFont::AllUppercase) f.caps = RtfCaps::All;
    if (fmt.fontCapitalization() == QFont::SmallCaps) f.caps = RtfCaps::Small;
    f.hidden = fmt.objectType() == kHiddenObject;
    return f;
}

QTextBlockFormat toBlockFormat(const RtfParaFormat &p) {
    QTextBlockFormat b;
    if (p.rightToLeft) b.setLayoutDirection(Qt::RightToLeft);
    switch (p.align) {
    case RtfAlign::Start:
        break;
    case RtfAlign::Left:
        b.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
        break;
    case RtfAlign::Right:
        b.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
        break;
    case RtfAlign::Center:
        b.setAlignment(Qt::AlignHCenter);
        break;
    case RtfAlign::Justify:
        b.setAlignment(Qt::AlignJustify);
        break;
    }
    auto length = [&](int property, int twips) {
        if (twips != 0) b.setProperty(property, twips / kTwipsPerPixel);
    };
    length(QTextFormat::BlockLeftMargin, p.leftIndent);
    length(QTextFormat::BlockRightMargin, p.rightIndent);
    length(QTextFormat::TextIndent, p.firstIndent);
    auto spacing = [&](int property, int kept, int twips) {
        length(property, std::min(twips, kMaxSpacingTwips));
        if (twips > kMaxSpacingTwips) b.setProperty(kept, twips);
    };
    spacing(QTextFormat::BlockTopMargin, kSpaceBeforeKey, p.spaceBefore);
    spacing(QTextFormat::BlockBottomMargin, kSpaceAfterKey, p.spaceAfter);
    if (!p.tabs.isEmpty()) {
        QList<QTextOption::Tab> tabs;
        for (const RtfTab &t : p.tabs) {
            constexpr QTextOption::TabType kTypes[] = {QTextOption::LeftTab, QTextOption::RightTab,
                                                       QTextOption::CenterTab,
                                                       QTextOption::DelimiterTab};
            tabs.append(QTextOption::Tab(t.twips / kTwipsPerPixel, kTypes[int(t.kind)],
                                         t.kind == RtfTabKind::Decimal ? QChar(u'.') : QChar()));
        }
        b.setTabPositions(tabs);
    }
    return b;
}

RtfParaFormat fromBlockFormat(const QTextBlockFormat &b) {
    RtfParaFormat p;
    p.rightToLeft = b.layoutDirection() == Qt::RightToLeft;
    if (b.hasProperty(QTextFormat::BlockAlignment)) {
        const Qt::Alignment a = b.alignment();
        const bool absolute = a & Qt::AlignAbsolute;
        switch (a & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute) {
        case Qt::AlignHCenter:
            p.align = RtfAlign::Center;
            break;
        case Qt::AlignJustify:
            p.align = RtfAlign::Justify;
            break;
        case Qt::AlignRight:
            p.align = absolute || !p.rightToLeft ? RtfAlign::Right : RtfAlign::Left;
            break;
        case Qt::AlignLeft:
            p.align = absolute ? RtfAlign::Left : RtfAlign::Start;
            break;
        default:
            break;
        }
    }
    if (p.align == RtfAlign::Left && !p.rightToLeft) p.align = RtfAlign::Start;
    if (p.align == RtfAlign::Start && p.rightToLeft) p.align = RtfAlign::Right;
    auto twips = [&](int property) { return qRound(b.doubleProperty(property) * kTwipsPerPixel); };
    p.leftIndent = twips(QTextFormat::BlockLeftMargin);
    p.rightIndent = twips(QTextFormat::BlockRightMargin);
    p.firstIndent = twips(QTextFormat::TextIndent);
    // A space shown at the largest the editor shows is the longer one the note read, unless
    // it has been changed since.
    auto spacing = [&](int property, int kept) {
        const int shown = std::max(0, twips(property));
        return shown == kMaxSpacingTwips && b.hasProperty(kept) ? b.intProperty(kept) : shown;
    };
    p.spaceBefore = spacing(QTextFormat::BlockTopMargin, kSpaceBeforeKey);
    p.spaceAfter = spacing(QTextFormat::BlockBottomMargin, kSpaceAfterKey);
    for (const QTextOption::Tab &t : b.tabPositions()) {
        RtfTab tab{qRound(t.position * kTwipsPerPixel), RtfTabKind::Left};
        if (t.type == QTextOption::RightTab) tab.kind = RtfTabKind::Right;
        if (t.type == QTextOption::CenterTab) tab.kind = RtfTabKind::Center;
        if (t.type == QTextOption::DelimiterTab) tab.kind = RtfTabKind::Decimal;
        if (tab.twips >= 0) p.tabs.append(tab);
    }
    return p;
}

QTextListFormat::Style listStyleOf(RtfListStyle style, int level) {
    switch (style) {
    case RtfListStyle::Decimal:
        return QTextListFormat::ListDecimal;
    case RtfListStyle::LowerAlpha:
        return QTextListFormat::ListLowerAlpha;
    case RtfListStyle::UpperAlpha:
        return QTextListFormat::ListUpperAlpha;
    case RtfListStyle::LowerRoman:
        return QTextListFormat::ListLowerRoman;
    case RtfListStyle::UpperRoman:
        return QTextListFormat::ListUpperRoman;
    default: {
        constexpr QTextListFormat::Style kBullets[] = {
            QTextListFormat::ListDisc, QTextListFormat::ListCircle, QTextListFormat::ListSquare};
        return kBullets[level % 3];
    }
    }
}

RtfListStyle listStyleOf(QTextListFormat::Style style) {
    switch (style) {
    case QTextListFormat::ListDecimal:
        return RtfListStyle::Decimal;
    case QTextListFormat::ListLowerAlpha:
        return RtfListStyle::LowerAlpha;
    case QTextListFormat::ListUpperAlpha:
        return RtfListStyle::UpperAlpha;
    case QTextListFormat::ListLowerRoman:
        return RtfListStyle::LowerRoman;
    case QTextListFormat::ListUpperRoman:
        return RtfListStyle::UpperRoman;
    default:
        return RtfListStyle::Bullet;
    }
}

// The lists of the paragraphs being inserted: adjacent items of one list and level are one
// list of the document, a deeper level's list ends at a shallower item.
class ListMaker {
  public:
    void add(const QTextBlock &block, const RtfParaFormat *p) {
        if (!p || p->list == RtfListStyle::None) {
            open_.clear();
            return;
        }
        const std::pair<int, int> key(p->listId, p->listLevel);
        open_.erase(open_.upper_bound(key), open_.lower_bound({p->listId + 1, 0}));
        auto it = open_.find(key);
        if (it != open_.end()) {
            it->second->add(block);
            return;
        }
        QTextListFormat format;
        format.setStyle(listStyleOf(p->list, p->listLevel));
        format.setIndent(p->listLevel + 1);
        if (p->listStart != 1) {
            format.setProperty(kListStartKey, p->listStart);
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
            format.setStart(p->listStart);
#endif
        }
        open_.emplace(key, QTextCursor(block).createList(format));
    }

  private:
    std::map<std::pair<int, int>, QTextList *> open_;
};

// Whether two paragraphs are in one cell of one table, or both in none.
bool sameCell(const RtfParaFormat *a, const RtfParaFormat *b) {
    auto where = [](const RtfParaFormat *p) {
        return p ? std::make_tuple(p->table, p->tableRow, p->tableCell) : std::make_tuple(0, 0, 0);
    };
    return where(a) == where(b);
}

bool shownKind(RtfPicture::Kind kind) {
    return kind == RtfPicture::Kind::Png || kind == RtfPicture::Kind::Jpeg;
}

// The size a picture is shown at, in the document's pixels.
QSizeF shownSize(const RtfPicture &p) {
    QSizeF size;
    if (p.goalWidth > 0 && p.goalHeight > 0) {
        size = QSizeF(p.goalWidth, p.goalHeight) / kTwipsPerPixel;
    } else if (p.width > 0 && p.height > 0) {
        // A bitmap's own size is in pixels, a metafile's in hundredths of a millimetre.
        size = QSizeF(p.width, p.height);
        if (!shownKind(p.kind)) size *= 96.0 / 2540.0;
    } else if (shownKind(p.kind)) {
        QBuffer buffer;
        buffer.setData(p.bytes);
        size = QImageReader(&buffer).size(); // the header alone
    }
    if (size.isEmpty()) size = QSizeF(64, 64);
    size = QSizeF(size.width() * p.scaleX / 100.0, size.height() * p.scaleY / 100.0);
    const double longer = std::max(size.width(), size.height());
    if (longer > kMaxPictureSide) size *= kMaxPictureSide / longer;
    return size;
}

// The picture as an image of the document: PNG and JPEG bytes are a resource the editor
// decodes when it first draws them; other kinds are a grey box of their size.
QTextImageFormat pictureFormat(QTextDocument &doc, const QTextCharFormat &fmt,
                               const RtfPicture &p) {
    QTextCharFormat c = fmt;
    c.setObjectType(QTextFormat::ImageObject);
    QTextImageFormat image = c.toImageFormat();
    const QString name =
        QStringLiteral("stikora-picture:") +
        QString::fromLatin1(QCryptographicHash::hash(p.bytes, QCryptographicHash::Sha1).toHex()) +
        QString::number(int(p.kind));
    const QUrl url(name);
    if (!doc.resource(QTextDocument::ImageResource, url).isValid()) {
        if (shownKind(p.kind)) {
            doc.addResource(QTextDocument::ImageResource, url, p.bytes);
        } else {
            QImage box(1, 1, QImage::Format_RGB32);
            box.fill(QColor(0xE0, 0xE0, 0xE0));
            doc.addResource(QTextDocument::ImageResource, url, box);
        }
    }
    image.setName(name);
    const QSizeF size = shownSize(p);
    image.setWidth(size.width());
    image.setHeight(size.height());
    image.setProperty(kPictureKey, QVariant::fromValue(p));
    return image;
}

// A picture the note did not read from RTF (pasted HTML, an image): its bytes from the
// document's resource, as PNG unless they are PNG or JPEG already.
std::optional<RtfPicture> pictureOf(const QTextDocument &doc, const QTextImageFormat &image) {
    if (image.hasProperty(kPictureKey)) return image.property(kPictureKey).value<RtfPicture>();
    const QVariant data = doc.resource(QTextDocument::ImageResource, QUrl(image.name()));
    RtfPicture p;
    QImage decoded;
    if (data.userType() == QMetaType::QByteArray) {
        p.bytes = data.toByteArray();
        if (p.bytes.startsWith("\x89PNG")) {
            p.kind = RtfPicture::Kind::Png;
        } else if (p.bytes.startsWith("\xff\xd8")) {
            p.kind = RtfPicture::Kind::Jpeg;
        } else {
            decoded.loadFromData(p.bytes);
            p.bytes.clear();
        }
        if (!p.bytes.isEmpty()) decoded.loadFromData(p.bytes);
    } else if (data.userType() == QMetaType::QImage) {
        decoded = data.value<QImage>();
    } else if (data.userType() == QMetaType::QPixmap) {
        decoded = data.value<QPixmap>().toImage();
    }
    if (p.bytes.isEmpty()) {
        if (decoded.isNull()) return std::nullopt;
        QBuffer buffer(&p.bytes);
        buffer.open(QIODevice::WriteOnly);
        decoded.save(&buffer, "PNG");
        p.kind = RtfPicture::Kind::Png;
    }
    p.width = decoded.width();
    p.height = decoded.height();
    const double w = image.hasProperty(QTextFormat::ImageWidth) ? image.width() : p.width;
    const double h = image.hasProperty(QTextFormat::ImageHeight) ? image.height() : p.height;
    p.goalWidth = qRound(w * kTwipsPerPixel);
    p.goalHeight = qRound(h * kTwipsPerPixel);
    return p;
}

// Collects runs, merging text of equal formats; the document's formats are converted once
// per format index, not once per fragment.
// A character format by its index in the document's formats, for a piece of text that is
// no QTextFragment.
struct IndexedFormat {
    const QList<QTextFormat> &formats;
    int index;
    int charFormatIndex() const { return index; }
    QTextCharFormat charFormat() const { return formats.value(index).toCharFormat(); }
};

class RunBuilder {
  public:
    explicit RunBuilder(const QTextDocument &doc) : doc_(doc), tables_(doc) {}
    // The whole text of a document without tables, piece by piece in one walk: each run
    // refers to its stretch of one copy of the document's text, which the content keeps.
    void appendWholeDocument() {
        const QList<QTextFormat> formats = doc_.allFormats();
        text_ = QString(std::max(0, doc_.characterCount() - 1), Qt::Uninitialized);
        QChar *out = text_.data();
        QTextBlock block = doc_.begin();
        paragraph(block);
        forEachFragment(doc_, [&](int position, int length, int format, const QChar *text) {
            const IndexedFormat item{formats, format};
            if (length == 1 && *text == QChar::ParagraphSeparator) {
                // The separator carries the format of the paragraph it begins.
                out[position] = u'\n';
                appendAt(item, position, 1);
                block = block.next();
                paragraph(block);
                return;
            }
            QChar *at = out + position;
            std::memcpy(at, text, std::size_t(length) * sizeof(QChar));
            // A soft line break is a paragraph break for the note's text.
            const QStringView piece(at, length);
            for (qsizetype i = piece.indexOf(QChar::LineSeparator); i >= 0;
                 i = piece.indexOf(QChar::LineSeparator, i + 1))
                at[i] = u'\n';
            appendAt(item, position, length);
        });
    }
    // The whole document's text, for appendAt: a run's text then refers to a stretch of it
    // instead of being copied fragment by fragment. Soft line breaks become paragraph breaks
    // here once, and each paragraph's separator one as it is reached (setBreak).
    void useText(QString text) {
        text_ = std::move(text);
        text_.replace(QChar(QChar::LineSeparator), QChar(u'\n'));
    }
    void setBreak(int position) { text_[position] = u'\n'; }
    // The `length` characters at `position` of the text given to useText.
    template <typename Item> void appendAt(const Item &item, int position, int length) {
        if (length <= 0) return;
        const int format = convert(item);
        if (format < 0) return;
        if (content_.formats[std::size_t(format)].hidden) {
            closeStretch();
            append(item, QStringView(text_).sliced(position, length));
            return;
        }
        if (!content_.runs.empty() && content_.runs.back().format == format) {
            if (stretchEnd_ == position) {
                stretchEnd_ += length;
                return;
            }
            closeStretch();
        } else {
            closeStretch();
            content_.runs.push_back({QString(), format});
        }
        stretchStart_ = position;
        stretchEnd_ = position + length;
    }
    template <typename Item> void append(const Item &item, QStringView text) {
        if (text.isEmpty()) return;
        const int format = convert(item);
        if (format < 0) return;
        closeStretch();
        if (content_.runs.empty() || content_.runs.back().format != format)
            content_.runs.push_back({QString(), format});
        QString &out = content_.runs.back().text;
        if (content_.formats[std::size_t(format)].hidden) {
            // Each object of hidden text stands for its whole text, with the paragraphs its
            // marks begin.
            const QTextCharFormat fmt = item.charFormat();
            const QString hidden = fmt.stringProperty(kHiddenTextKey);
            const qsizetype marks = hidden.count(u'\n');
            const QList<RtfParaFormat> layouts =
                marks > 0 ? fmt.property(kHiddenLayoutsKey).value<QList<RtfParaFormat>>()
                          : QList<RtfParaFormat>();
            for (qsizetype i = 0; i < text.size(); ++i) {
                content_.runs.back().text += hidden;
                for (qsizetype m = 0; m < marks; ++m)
                    hiddenParagraph(m < layouts.size() ? &layouts[m] : nullptr);
            }
            return;
        }
        const qsizetype start = out.size();
        out.append(text);
        // A soft line break is a paragraph break for the note's text.
        std::replace(out.begin() + start, out.end(), QChar(QChar::LineSeparator), QChar(u'\n'));
    }
    // The format of the next paragraph: only paragraphs in a format of their own are listed.
    void paragraph(const QTextBlock &block) {
        int index = -1;
        const int key = block.blockFormatIndex();
        // A cell's paragraphs share their format with other cells': where they are is their
        // own.
        RtfParaFormat cell;
        if (tables_.locate(block, cell)) {
            RtfParaFormat p = formatOf(block);
            p.table = cell.table;
            p.tableRow = cell.tableRow;
            p.tableCell = cell.tableCell;
            index = intern(p);
        } else if (auto it = paraCache_.constFind(key); it != paraCache_.cend()) {
            index = *it;
        } else {
            const RtfParaFormat p = formatOf(block);
            if (!(p == RtfParaFormat{})) index = intern(p);
            paraCache_.insert(key, index);
        }
        blockParagraph_ = index;
        push(index);
    }
    bool beforeTableInCell(const QTextBlock &block) const {
        return tables_.beforeTableInCell(block);
    }
    // The break after `ended` in the format of the block after it, hidden where it ends a
    // cell whose mark was hidden; false where it is no such break.
    bool hiddenCellEnd(const QTextBlock &ended, const QTextBlock &block) {
        // Looked up once per block format.
        const int key = ended.blockFormatIndex();
        auto marked = hiddenMarks_.constFind(key);
        if (marked == hiddenMarks_.cend())
            marked = hiddenMarks_.insert(key, ended.blockFormat().boolProperty(kHiddenCellMarkKey));
        if (!*marked) return false;
        QTextTable *table = QTextCursor(ended).currentTable();
        if (!table ||
            table->cellAt(ended.position()).lastPosition() != ended.position() + ended.length() - 1)
            return false;
        const int format = convert(block);
        if (format < 0) return false;
        RtfCharFormat f = content_.formats[std::size_t(format)];
        f.hidden = true;
        const auto [same, added] = formatIndex_.try_emplace(f, int(content_.formats.size()));
        if (added) content_.formats.push_back(f);
        closeStretch();
        if (content_.runs.empty() || content_.runs.back().format != same->second)
            content_.runs.push_back({QString(), same->second});
        content_.runs.back().text += u'\n';
        return true;
    }
    RtfContent finish() {
        closeStretch();
        content_.textStore = std::move(text_);
        while (!content_.paragraphs.empty() && content_.paragraphs.back() < 0)
            content_.paragraphs.pop_back();
        if (content_.formats.empty()) content_.formats.emplace_back();
        content_.tables = tables_.takeFormats();
        return std::move(content_);
    }

  private:
    void push(int index) {
        if (index >= 0 && content_.paragraphs.size() < paragraphCount_)
            content_.paragraphs.resize(paragraphCount_, -1);
        if (index >= 0 || !content_.paragraphs.empty()) content_.paragraphs.push_back(index);
        ++paragraphCount_;
    }
    // A paragraph that a hidden mark in the block begins: its own layout where the object
    // kept one, in the block's list and table; else the block's format.
    void hiddenParagraph(const RtfParaFormat *layout) {
        if (!layout) return push(blockParagraph_);
        RtfParaFormat p = *layout;
        const RtfParaFormat block = blockParagraph_ >= 0
                                        ? content_.paraFormats[std::size_t(blockParagraph_)]
                                        : RtfParaFormat{};
        p.list = block.list;
        p.listLevel = block.listLevel;
        p.listId = block.listId;
        p.listStart = block.listStart;
        p.table = block.table;
        p.tableRow = block.tableRow;
        p.tableCell = block.tableCell;
        if (p.list != RtfListStyle::None) p.leftIndent = p.firstIndent = 0;
        push(p == RtfParaFormat{} ? -1 : intern(p));
    }
    // The last run's text gets the stretch of the text it covers.
    void closeStretch() {
        if (stretchStart_ < 0) return;
        const QChar *at = text_.constData() + stretchStart_;
        const qsizetype length = stretchEnd_ - stretchStart_;
        QString &out = content_.runs.back().text;
        if (out.isEmpty())
            out = QString::fromRawData(at, length);
        else
            out.append(at, length);
        stretchStart_ = stretchEnd_ = -1;
    }
    RtfParaFormat formatOf(const QTextBlock &block) {
        RtfParaFormat p = fromBlockFormat(block.blockFormat());
        if (QTextList *list = block.textList()) {
            // A list item's indents are the list's own.
            const QTextListFormat format = list->format();
            p.list = listStyleOf(format.style());
            p.listLevel = std::clamp(format.indent() - 1, 0, 8);
            auto id = listIds_.constFind(list);
            if (id == listIds_.cend()) id = listIds_.insert(list, int(listIds_.size()) + 1);
            p.listId = *id;
            if (format.hasProperty(kListStartKey)) p.listStart = format.intProperty(kListStartKey);
            p.leftIndent = p.firstIndent = 0;
        }
        return p;
    }
    int intern(const RtfParaFormat &p) {
        auto same = paraIndex_.constFind(p);
        if (same == paraIndex_.cend()) {
            same = paraIndex_.insert(p, int(content_.paraFormats.size()));
            content_.paraFormats.push_back(p);
        }
        return *same;
    }
    template <typename Item> int convert(const Item &item) {
        const int key = item.charFormatIndex();
        // Neighbours share their format more often than not.
        if (key == lastKey_) return lastFormat_;
        lastKey_ = key;
        lastFormat_ = convertIndex(item, key);
        return lastFormat_;
    }
    template <typename Item> int convertIndex(const Item &item, int key) {
        // Format indexes are small and dense: the document's formats are a list.
        if (key < 0) return convertNew(item);
        if (std::size_t(key) >= cache_.size()) cache_.resize(std::size_t(key) + 1, kNotSeen);
        int &cached = cache_[std::size_t(key)];
        if (cached != kNotSeen) return cached;
        cached = convertNew(item);
        return cached;
    }
    template <typename Item> int convertNew(const Item &item) {
        const QTextCharFormat fmt = item.charFormat();
        RtfCharFormat f = fromTextFormat(fmt);
        if (fmt.isImageFormat()) {
            const std::optional<RtfPicture> picture = pictureOf(doc_, fmt.toImageFormat());
            if (!picture) return -1; // an image without bytes to keep
            f.picture = int(content_.pictures.size());
            content_.pictures.push_back(*picture);
        }
        const auto [same, added] = formatIndex_.try_emplace(f, int(content_.formats.size()));
        if (added) content_.formats.push_back(f);
        return same->second;
    }

    static constexpr int kNotSeen = INT_MIN;
    const QTextDocument &doc_;
    std::vector<int> cache_; // by the document's format index: the content's format, -1: none
    std::unordered_map<RtfCharFormat, int, RtfCharFormatHash, RtfCountedEqual<RtfCharFormat>>
        formatIndex_;
    QHash<int, int> paraCache_;
    QHash<int, bool> hiddenMarks_; // by block format: the block's mark hidden at a cell's end
    QHash<const QTextList *, int> listIds_;
    TablePlaces tables_;
    QHash<RtfParaFormat, int> paraIndex_;
    std::size_t paragraphCount_ = 0;
    int blockParagraph_ = -1; // the format of the block whose text is being appended
    int lastKey_ = INT_MIN, lastFormat_ = -1;
    QString text_;
    int stretchStart_ = -1, stretchEnd_ = -1;
    RtfContent content_;
};
} // namespace

bool insertPicture(QTextCursor &cursor, const QByteArray &bytes, double maxWidth) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    const QSize size = reader.size();
    if (format.isEmpty() || !size.isValid()) return false;
    RtfPicture p;
    if (format == "png" || format == "jpeg") {
        p.kind = format == "png" ? RtfPicture::Kind::Png : RtfPicture::Kind::Jpeg;
        p.bytes = bytes;
    } else {
        const QImage image = reader.read();
        if (image.isNull()) return false;
        QBuffer out(&p.bytes);
        out.open(QIODevice::WriteOnly);
        image.save(&out, "PNG");
    }
    p.width = size.width();
    p.height = size.height();
    const double scale = maxWidth > 0 && size.width() > maxWidth ? maxWidth / size.width() : 1.0;
    p.goalWidth = qRound(size.width() * scale * kTwipsPerPixel);
    p.goalHeight = qRound(size.height() * scale * kTwipsPerPixel);
    cursor.insertImage(pictureFormat(*cursor.document(), cursor.charFormat(), p));
    return true;
}

QString withoutObjects(const QTextDocument &doc, int from, const QString &text) {
    const qsizetype end = from + text.size();
    if (!text.contains(QChar::ObjectReplacementCharacter)) return text;
    QString out;
    out.reserve(text.size());
    qsizetype done = 0; // of text
    for (QTextBlock block = doc.findBlock(from); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat fmt = f.charFormat();
            if (!fmt.isImageFormat() && fmt.objectType() != kHiddenObject) continue;
            const qsizetype first = std::max<qsizetype>(f.position(), from) - from;
            const qsizetype last = std::min<qsizetype>(f.position() + f.length(), end) - from;
            for (qsizetype i = first; i < last; ++i) {
                if (text[i] != QChar::ObjectReplacementCharacter) continue;
                out += QStringView(text).sliced(done, i - done);
                done = i + 1;
            }
        }
    }
    out += QStringView(text).sliced(done);
    return out;
}

std::optional<PictureBytes> pictureAt(const QTextDocument &doc, int position) {
    const QTextBlock block = doc.findBlock(position);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (position < f.position() || position >= f.position() + f.length()) continue;
        if (!f.charFormat().isImageFormat()) return std::nullopt;
        const std::optional<RtfPicture> p = pictureOf(doc, f.charFormat().toImageFormat());
        if (!p) return std::nullopt;
        PictureBytes out{p->bytes, {}};
        if (p->kind == RtfPicture::Kind::Png) out.mimeType = "image/png";
        if (p->kind == RtfPicture::Kind::Jpeg) out.mimeType = "image/jpeg";
        return out;
    }
    return std::nullopt;
}

void insertRtf(QTextCursor &cursor, QByteArrayView rtf) {
    insertRtfContent(cursor, readRtf(rtf));
}

void insertRtfContent(QTextCursor &cursor, const RtfContent &content) {
    std::vector<std::optional<QTextCharFormat>> formats(content.formats.size());
    DisplayFamilies families(cursor.document()->defaultFont().families());
    const QTextCharFormat defaultFormat = toTextFormat({}, families);
    auto formatOf = [&](int index) -> const QTextCharFormat & {
        if (index < 0 || std::size_t(index) >= formats.size()) return defaultFormat;
        std::optional<QTextCharFormat> &f = formats[index];
        if (!f) f = toTextFormat(content.formats[index], families);
        return *f;
    };
    // Paragraph formats: a note without any keeps the paragraph it is inserted in, and each
    // new paragraph continues it.
    const bool paragraphFormats = !content.paragraphs.empty();
    std::size_t paragraph = 0;
    auto blockFormatOf = [&](std::size_t i) {
        const RtfParaFormat *p = content.paragraphFormat(i);
        return p ? toBlockFormat(*p) : QTextBlockFormat();
    };
    QTextDocument &doc = *cursor.document();
    // How tall the pictures put in so far are shown.
    double picturesHeight = 0;
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    TableMaker tables(content);
    if (paragraphFormats) tables.place(cursor, 0);
    if (content.paragraphFormat(0)) cursor.setBlockFormat(blockFormatOf(0));
    ListMaker lists;
    if (paragraphFormats) lists.add(cursor.block(), content.paragraphFormat(0));
    for (const RtfRun &run : content.runs) {
        const QTextCharFormat &fmt = formatOf(run.format);
        const RtfCharFormat *rtf =
            run.format >= 0 && std::size_t(run.format) < content.formats.size()
                ? &content.formats[std::size_t(run.format)]
                : nullptr;
        const RtfPicture *picture =
            rtf && rtf->picture >= 0 && std::size_t(rtf->picture) < content.pictures.size()
                ? &content.pictures[std::size_t(rtf->picture)]
                : nullptr;
        // A picture in hidden text is shown: the note has no hidden pictures.
        const bool hidden = rtf && rtf->hidden && !picture;
        const QStringView text(run.text);
        QString hiddenText;
        QList<RtfParaFormat> hiddenLayouts;
        for (qsizetype pos = 0; pos <= text.size();) {
            const qsizetype nl = text.indexOf(u'\n', pos);
            const qsizetype stop = nl < 0 ? text.size() : nl;
            if (hidden) {
                hiddenText += text.sliced(pos, stop - pos);
                // A hidden mark that ends a cell still ends it.
                if (nl >= 0 &&
                    (!paragraphFormats || sameCell(content.paragraphFormat(paragraph),
                                                   content.paragraphFormat(paragraph + 1)))) {
                    hiddenText += u'\n';
                    ++paragraph;
                    if (paragraphFormats) {
                        const RtfParaFormat *p = content.paragraphFormat(paragraph);
                        hiddenLayouts.append(p ? *p : RtfParaFormat{});
                    }
                    pos = nl + 1;
                    continue;
                }
                if (nl >= 0 && paragraphFormats) {
                    if (const RtfParaFormat *p = content.paragraphFormat(paragraph);
                        p && p->table > 0) {
                        QTextBlockFormat block = cursor.blockFormat();
                        block.setProperty(kHiddenCellMarkKey, true);
                        cursor.setBlockFormat(block);
                    }
                }
                if (!hiddenText.isEmpty()) {
                    QTextCharFormat object = fmt;
                    object.setObjectType(kHiddenObject);
                    object.setProperty(kHiddenTextKey, std::exchange(hiddenText, QString()));
                    if (!hiddenLayouts.isEmpty())
                        object.setProperty(kHiddenLayoutsKey,
                                           QVariant::fromValue(std::exchange(hiddenLayouts, {})));
                    cursor.insertText(QString(QChar::ObjectReplacementCharacter), object);
                }
            } else if (stop > pos) {
                if (picture) {
                    QTextImageFormat image = pictureFormat(doc, fmt, *picture);
                    for (qsizetype i = pos; i < stop; ++i) {
                        picturesHeight += image.height();
                        const double longer = std::max(image.width(), image.height());
                        if (picturesHeight > kPicturesHeight && longer > kCrowdedPictureSide) {
                            image.setWidth(image.width() * kCrowdedPictureSide / longer);
                            image.setHeight(image.height() * kCrowdedPictureSide / longer);
                        }
                        cursor.insertImage(image);
                    }
                } else {
                    cursor.insertText(pos == 0 && nl < 0 ? run.text
                                                         : text.sliced(pos, stop - pos).toString(),
                                      fmt);
                }
            }
            if (nl < 0) break;
            // The paragraph mark's format becomes the new block's character format, so
            // reading the document back gives the break the same format.
            ++paragraph;
            if (paragraphFormats && tables.place(cursor, paragraph)) {
                cursor.setBlockFormat(blockFormatOf(paragraph));
                cursor.setBlockCharFormat(fmt);
                // A list does not go on from one cell into another: the cells between them
                // may have paragraphs the RTF did not give.
                lists.add(cursor.block(), nullptr);
            } else {
                cursor.insertBlock(
                    paragraphFormats ? blockFormatOf(paragraph) : cursor.blockFormat(), fmt);
            }
            if (paragraphFormats) lists.add(cursor.block(), content.paragraphFormat(paragraph));
            pos = nl + 1;
        }
    }
    tables.finish(cursor);
    cursor.endEditBlock();
}

RtfContent contentFromDocument(const QTextDocument &doc, int from, int to) {
    // The document's last paragraph separator is not a character of its text.
    const int last = std::max(0, doc.characterCount() - 1);
    from = std::clamp(from, 0, last);
    to = std::clamp(to, from, last);
    RunBuilder runs(doc);
    // The whole text (a note's copy, Save As) needs no fragment's position, each of which
    // costs a walk of the document's tree.
    const bool whole = from == 0 && to == last;
    // A document that starts with a table has an empty paragraph before it, which is the
    // toolkit's, not the note's.
    QTextBlock first = doc.findBlock(from);
    if (whole && first.length() == 1 && first.next().isValid() &&
        !doc.rootFrame()->childFrames().isEmpty() && QTextCursor(first.next()).currentTable())
        first = first.next();
    if (whole && doc.rootFrame()->childFrames().isEmpty()) {
        runs.appendWholeDocument();
        return runs.finish();
    }
    if (whole) {
        // Each run refers to its stretch of the document's text, which the content keeps:
        // no fragment's text is copied on its own.
        runs.useText(doc.toRawText());
        QTextBlock ended;
        for (QTextBlock block = first; block.isValid(); block = block.next()) {
            // So has a table at the start of a cell.
            if (runs.beforeTableInCell(block)) continue;
            int position = block.position();
            // The separator before this block carries the block's character format.
            if (ended.isValid()) {
                runs.setBreak(position - 1);
                if (!runs.hiddenCellEnd(ended, block)) runs.appendAt(block, position - 1, 1);
            }
            ended = block;
            runs.paragraph(block);
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                const int length = fragment.length();
                runs.appendAt(fragment, position, length);
                position += length;
            }
        }
        return runs.finish();
    }
    QTextBlock ended;
    for (QTextBlock block = first; block.isValid() && block.position() <= to;
         block = block.next()) {
        // So has a table at the start of a cell.
        if (runs.beforeTableInCell(block)) continue;
        // The separator before this block lies in the range; it carries the block's
        // character format.
        if (ended.isValid() && !runs.hiddenCellEnd(ended, block)) runs.append(block, u"\n");
        ended = block;
        runs.paragraph(block);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int start = fragment.position();
            const int begin = std::max(start, from);
            const int end = std::min(start + fragment.length(), to);
            if (begin >= end) continue;
            const QString text = fragment.text();
            runs.append(fragment, QStringView(text).sliced(begin - start, end - begin));
        }
    }
    return runs.finish();
}

QByteArray rtfFromDocument(const QTextDocument &doc, int from, int to) {
    return writeRtf(contentFromDocument(doc, from, to));
}
