#include "platform/rtf/RtfWriter.h"

#include "platform/AppInfo.h"
#include "platform/rtf/RtfCodePages.h"
#include "platform/rtf/RtfFieldText.h"
#include "platform/rtf/RtfListWriter.h"
#include "platform/rtf/RtfTableWriter.h"
#include "platform/rtf/RtfTextDirection.h"
#include "platform/text/AnsiCodec.h"

#include <QHash>
#include <QtAlgorithms>
#include <algorithm>
#include <cstring>
#include <map>
#include <string_view>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {
// A run without a font or size is written in the editor's own.
const QString kDefaultFont = QString::fromLatin1(kEditorFontName);
constexpr int kDefaultHalfPoints = int(kEditorFontPoints * 2);
// The longest form of one UTF-16 unit: \u-32768\'3f.
constexpr qsizetype kMaxBytesPerUnit = 12;
constexpr qsizetype kChunk = 1024;

// A byte buffer written through a raw pointer; the writer asks for room before each piece
// so the per-character work is a store, not a container append.
class Output {
  public:
    // With a sink, what is written goes to it whenever the buffer is full, and at the end.
    explicit Output(qsizetype capacity, const RtfSink *sink = nullptr) : sink_(sink) {
        buf_.resize(capacity);
        p_ = buf_.data();
        end_ = p_ + capacity;
    }
    void reserve(qsizetype n) {
        if (end_ - p_ >= n) return;
        if (sink_ && p_ != buf_.data()) {
            flush();
            if (end_ - p_ >= n) return;
        }
        const qsizetype used = p_ - buf_.data();
        const qsizetype capacity = std::max(buf_.size() * 2, used + n);
        buf_.resize(capacity);
        p_ = buf_.data() + used;
        end_ = buf_.data() + capacity;
    }
    void put(char c) { *p_++ = c; }
    // Where the next byte goes, for a writer that stores through its own pointer after
    // reserve(), and where it stopped.
    char *cursor() const { return p_; }
    void setCursor(char *p) { p_ = p; }
    void append(std::string_view s) {
        // An empty view may have no data at all, which memcpy must not be given.
        if (s.empty()) return;
        reserve(qsizetype(s.size()));
        std::memcpy(p_, s.data(), s.size());
        p_ += s.size();
    }
    void appendBytes(const QByteArray &s) { append(std::string_view(s.constData(), s.size())); }
    void putInt(int v) { // after reserve(12)
        char digits[12];
        int n = 0;
        unsigned u = v < 0 ? 0u - unsigned(v) : unsigned(v);
        do
            digits[n++] = char('0' + u % 10);
        while (u /= 10);
        if (v < 0) put('-');
        while (n)
            put(digits[--n]);
    }
    void appendInt(int v) {
        reserve(12);
        putInt(v);
    }
    QByteArray finish() {
        if (sink_) {
            flush();
            return {};
        }
        buf_.truncate(p_ - buf_.data());
        return std::move(buf_);
    }

  private:
    void flush() {
        if (ok_ && p_ != buf_.data())
            ok_ = (*sink_)(QByteArrayView(buf_.constData(), p_ - buf_.data()));
        p_ = buf_.data();
    }

    const RtfSink *sink_;
    bool ok_ = true; // once the sink fails, nothing more goes to it
    QByteArray buf_;
    char *p_ = nullptr;
    char *end_ = nullptr;
};

// A character as \uN, with '?' for readers without Unicode; at most kMaxBytesPerUnit
// bytes (\uc1 once more).
char *putUnicode(char *p, char16_t c, bool &unicodeSkipWritten) {
    if (!unicodeSkipWritten) {
        std::memcpy(p, "\\uc1", 4);
        p += 4;
        unicodeSkipWritten = true;
    }
    *p++ = '\\';
    *p++ = 'u';
    const int v = int(static_cast<short>(c));
    unsigned u = v < 0 ? 0u - unsigned(v) : unsigned(v);
    if (v < 0) *p++ = '-';
    char digits[6];
    int n = 0;
    do
        digits[n++] = char('0' + u % 10);
    while (u /= 10);
    while (n)
        *p++ = digits[--n];
    std::memcpy(p, "\\'3f", 4);
    return p + 4;
}

char *putHex(char *p, unsigned char b) {
    static constexpr char kHex[] = "0123456789abcdef";
    p[0] = '\\';
    p[1] = '\'';
    p[2] = kHex[b >> 4];
    p[3] = kHex[b & 15];
    return p + 4;
}

// Copies the characters from s[i] on that stand for themselves (printable ASCII but the
// RTF specials) as bytes; the position after them.
qsizetype copyPlain(const char16_t *s, qsizetype i, qsizetype n, char *&p) {
#ifdef __SSE2__
    const __m128i below = _mm_set1_epi16(0x20), above = _mm_set1_epi16(0x7F);
    const __m128i backslash = _mm_set1_epi16('\\'), open = _mm_set1_epi16('{'),
                  close = _mm_set1_epi16('}');
    for (; i + 8 <= n; i += 8, p += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
        // Signed: a unit of 0x8000 or more is negative, so below 0x20 as well.
        const __m128i outside = _mm_or_si128(_mm_cmplt_epi16(v, below), _mm_cmpgt_epi16(v, above));
        const __m128i special =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, backslash), _mm_cmpeq_epi16(v, open)),
                         _mm_cmpeq_epi16(v, close));
        if (_mm_movemask_epi8(_mm_or_si128(outside, special)) != 0) break;
        _mm_storel_epi64(reinterpret_cast<__m128i *>(p), _mm_packus_epi16(v, v));
    }
#endif
    for (; i < n; ++i) {
        const char16_t c = s[i];
        if (c < 0x20 || c >= 0x80 || c == '\\' || c == '{' || c == '}') break;
        *p++ = char(c);
    }
    return i;
}

// How many units of the text are not ASCII.
qsizetype unitsBeyondAscii(QStringView text) {
    const char16_t *s = text.utf16();
    const qsizetype n = text.size();
    qsizetype count = 0, i = 0;
#ifdef __SSE2__
    const __m128i ascii = _mm_set1_epi16(0x7F);
    while (i + 8 <= n) {
        // Eight counts of 16 bits, each at most 4096 before they are added up.
        __m128i counts = _mm_setzero_si128();
        for (int k = 0; k < 4096 && i + 8 <= n; ++k, i += 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
            // Signed: 0x8000 and more are negative, so neither above 0x7F nor below 0.
            const __m128i beyond =
                _mm_or_si128(_mm_cmpgt_epi16(v, ascii), _mm_cmplt_epi16(v, _mm_setzero_si128()));
            counts = _mm_sub_epi16(counts, beyond);
        }
        alignas(16) quint16 lanes[8];
        _mm_store_si128(reinterpret_cast<__m128i *>(lanes), counts);
        for (quint16 c : lanes)
            count += c;
    }
#endif
    for (; i < n; ++i)
        count += s[i] >= 0x80;
    return count;
}

// Text as RTF: escapes for the RTF specials, the code page's own bytes as \'hh, anything
// else as \uN with '?' for readers without Unicode. In the Symbol font a byte is a symbol
// of the font (and its text is read in another font), so every character but the control
// characters is a \uN. With stopAtRightToLeft the text is written up to its first
// right-to-left character, whose position comes back (the text's size when there is none).
template <bool SymbolFont>
qsizetype writeText(Output &out, QStringView text, bool &unicodeSkipWritten,
                    bool stopAtRightToLeft) {
    const char16_t *s = text.utf16();
    for (qsizetype done = 0; done < text.size();) {
        const qsizetype n = std::min(kChunk, text.size() - done);
        out.reserve(n * kMaxBytesPerUnit + 4);
        char *p = out.cursor();
        const qsizetype end = done + n;
        for (qsizetype i = done; i < end; ++i) {
            if (!SymbolFont) {
                i = copyPlain(s, i, end, p);
                if (i == end) break;
            }
            const char16_t c = s[i];
            if (!SymbolFont || c < 0x20) {
                if (c >= 0x20 && c < 0x80) {
                    *p++ = '\\';
                    *p++ = char(c);
                    continue;
                }
                if (c == '\t') {
                    std::memcpy(p, "\\tab ", 5);
                    p += 5;
                    continue;
                }
                if (c < 0x20) {
                    p = putHex(p, static_cast<unsigned char>(c));
                    continue;
                }
                if (const int b = unicodeToCp1252(c); b >= 0) {
                    p = putHex(p, static_cast<unsigned char>(b));
                    continue;
                }
            }
            // No right-to-left character is in the code page.
            if (stopAtRightToLeft && mayBeRightToLeft(c) && isRightToLeftAt(text, i)) {
                out.setCursor(p);
                return i;
            }
            p = putUnicode(p, c, unicodeSkipWritten);
        }
        out.setCursor(p);
        done += n;
    }
    return text.size();
}

qsizetype writeText(Output &out, QStringView text, bool &unicodeSkipWritten, bool symbolFont,
                    bool stopAtRightToLeft) {
    return symbolFont ? writeText<true>(out, text, unicodeSkipWritten, stopAtRightToLeft)
                      : writeText<false>(out, text, unicodeSkipWritten, stopAtRightToLeft);
}

constexpr const char *kUnderlineWords[] = {
    "\\ul",     "\\uldb",     "\\uld",       "\\uldash",     "\\uldashd",   "\\uldashdd",
    "\\ulwave", "\\ulw",      "\\ulth",      "\\ululdbwave", "\\ulhwave",   "\\ulldash",
    "\\ulthd",  "\\ulthdash", "\\ulthdashd", "\\ulthdashdd", "\\ulthldash",
};
static_assert(std::size(kUnderlineWords) == std::size_t(RtfUnderline::ThickLongDash) + 1);

// A run's control words. Right-to-left text repeats font, size, bold and italic as the
// associated properties, which word processors apply to those scripts.
QByteArray formatWords(const RtfCharFormat &f, int font, int color, int background,
                       bool rightToLeft) {
    const QByteArray size =
        QByteArray::number(f.halfPoints > 0 ? f.halfPoints : kDefaultHalfPoints);
    QByteArray words = "\\plain\\f" + QByteArray::number(font) + "\\fs" + size;
    if (f.bold) words += "\\b";
    if (f.italic) words += "\\i";
    if (f.underline) words += kUnderlineWords[std::size_t(f.underlineKind)];
    if (f.strike) words += "\\strike";
    if (color > 0) words += "\\cf" + QByteArray::number(color);
    // Word processors show a highlight in a colour of their own list; the shading pattern's
    // colour is any colour, and those that know it take it over the highlight.
    if (background > 0)
        words += "\\highlight" + QByteArray::number(background) + "\\chcbpat" +
                 QByteArray::number(background);
    if (f.vertical != RtfVertical::Baseline && f.verticalOffset > 0)
        words += (f.vertical == RtfVertical::Super ? "\\up" : "\\dn") +
                 QByteArray::number(f.verticalOffset);
    else if (f.vertical == RtfVertical::Super)
        words += "\\super";
    else if (f.vertical == RtfVertical::Sub)
        words += "\\sub";
    if (f.caps == RtfCaps::All) words += "\\caps";
    if (f.caps == RtfCaps::Small) words += "\\scaps";
    if (f.hidden) words += "\\v";
    if (rightToLeft) {
        words += "\\rtlch\\af" + QByteArray::number(font) + "\\afs" + size;
        if (f.bold) words += "\\ab";
        if (f.italic) words += "\\ai";
    }
    words += ' ';
    return words;
}

// A paragraph's control words after its \pard; empty for the default paragraph. The depth
// is that of its table.
QByteArray paragraphWords(const RtfParaFormat &p, int depth) {
    QByteArray w;
    if (p.table > 0) w += "\\intbl";
    if (depth > 1) w += "\\itap" + QByteArray::number(depth);
    if (p.rightToLeft) w += "\\rtlpar";
    switch (p.align) {
    case RtfAlign::Start:
        if (p.rightToLeft) w += "\\qr";
        break;
    case RtfAlign::Left:
        w += "\\ql";
        break;
    case RtfAlign::Right:
        w += "\\qr";
        break;
    case RtfAlign::Center:
        w += "\\qc";
        break;
    case RtfAlign::Justify:
        w += "\\qj";
        break;
    }
    auto number = [&](const char *word, int value) {
        if (value != 0) w += word + QByteArray::number(value);
    };
    number("\\li", p.leftIndent);
    number("\\ri", p.rightIndent);
    number("\\fi", p.firstIndent);
    number("\\sb", p.spaceBefore);
    number("\\sa", p.spaceAfter);
    for (const RtfTab &t : p.tabs) {
        constexpr const char *kKinds[] = {"", "\\tqr", "\\tqc", "\\tqdec"};
        w += kKinds[int(t.kind)];
        w += "\\tx" + QByteArray::number(t.twips);
    }
    if (p.list != RtfListStyle::None) {
        // The older numbering, which readers of every age know; the level for this reader.
        if (p.list == RtfListStyle::Bullet) {
            w += "{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'b7}}";
        } else {
            constexpr const char *kStyles[] = {"",          "",         "\\pndec", "\\pnlcltr",
                                               "\\pnucltr", "\\pnlcrm", "\\pnucrm"};
            w += "{\\*\\pn\\pnlvlbody\\pnindent0\\pnstart" + QByteArray::number(p.listStart);
            w += kStyles[int(p.list)];
            w += "{\\pntxta.}}";
        }
        if (p.listLevel > 0) w += "\\ilvl" + QByteArray::number(p.listLevel);
        w += "\\fi-360\\li" + QByteArray::number(360 * (p.listLevel + 2));
    }
    return w;
}

// A list item's number as its {\pntext} gives it, for readers without lists.
QByteArray numberText(RtfListStyle style, int n) {
    if (style == RtfListStyle::Bullet) return "{\\pntext\\f1\\'b7\\tab}";
    QByteArray text;
    if (style == RtfListStyle::LowerAlpha || style == RtfListStyle::UpperAlpha) {
        text = letters(n).toLatin1();
    } else if (style == RtfListStyle::LowerRoman || style == RtfListStyle::UpperRoman) {
        text = roman(std::min(n, 3999)).toLatin1();
    } else {
        text = QByteArray::number(n);
    }
    if (style == RtfListStyle::UpperAlpha || style == RtfListStyle::UpperRoman)
        text = text.toUpper();
    return "{\\pntext " + text + ".\\tab}";
}

void writePicture(Output &out, const RtfPicture &p) {
    constexpr const char *kKinds[] = {"\\pngblip", "\\jpegblip", "\\emfblip", "\\wmetafile",
                                      "\\macpict", "\\dibitmap", "\\wbitmap"};
    out.append("{\\pict");
    out.append(kKinds[int(p.kind)]);
    if (p.kind == RtfPicture::Kind::Wmf || p.kind == RtfPicture::Kind::Dib ||
        p.kind == RtfPicture::Kind::Bitmap)
        out.appendInt(p.metafileMode);
    auto number = [&](const char *word, int value, int skip) {
        if (value == skip) return;
        out.append(word);
        out.appendInt(value);
    };
    number("\\picw", p.width, 0);
    number("\\pich", p.height, 0);
    number("\\picwgoal", p.goalWidth, 0);
    number("\\pichgoal", p.goalHeight, 0);
    number("\\picscalex", p.scaleX, 100);
    number("\\picscaley", p.scaleY, 100);
    static constexpr char kHex[] = "0123456789abcdef";
    const qsizetype n = p.bytes.size();
    out.reserve(n * 2 + n / 64 * 2 + 8);
    for (qsizetype i = 0; i < n; ++i) {
        if (i % 64 == 0) out.append("\r\n");
        const unsigned char b = static_cast<unsigned char>(p.bytes[i]);
        out.put(kHex[b >> 4]);
        out.put(kHex[b & 15]);
    }
    out.append("}");
}

// Raised or lowered text (\\upN, \\dnN) and superscript or subscript (\\super, \\sub) are two
// properties to readers: the one that ends is switched off, the one that starts on.
QByteArray verticalChange(const RtfCharFormat &a, const RtfCharFormat &b) {
    const bool aRaised = a.vertical != RtfVertical::Baseline && a.verticalOffset > 0;
    const bool bRaised = b.vertical != RtfVertical::Baseline && b.verticalOffset > 0;
    QByteArray w;
    if (aRaised && !(bRaised && a.vertical == b.vertical))
        w += a.vertical == RtfVertical::Super ? "\\up0" : "\\dn0";
    if (!aRaised && a.vertical != RtfVertical::Baseline &&
        (bRaised || b.vertical == RtfVertical::Baseline))
        w += "\\nosupersub";
    if (bRaised)
        w += (b.vertical == RtfVertical::Super ? "\\up" : "\\dn") +
             QByteArray::number(b.verticalOffset);
    else if (b.vertical != RtfVertical::Baseline && (aRaised || a.vertical != b.vertical))
        w += b.vertical == RtfVertical::Super ? "\\super" : "\\sub";
    return w;
}

// What a run's control words set, to write only what changes from the run before.
struct Written {
    RtfCharFormat format;
    int font = 0, color = 0, background = 0;
    bool rightToLeft = false;
};

// The control words that turn the formatting `from` into `to` without a \plain: each
// property that differs, switched on or off. Empty when they are the same; the whole words
// of `to` are written instead where right-to-left text is on either side.
QByteArray changedWords(const Written &from, const Written &to) {
    if (from.rightToLeft || to.rightToLeft) return QByteArray();
    const RtfCharFormat &a = from.format, &b = to.format;
    QByteArray w;
    if (to.font != from.font) w += "\\f" + QByteArray::number(to.font);
    const int sizeA = a.halfPoints > 0 ? a.halfPoints : kDefaultHalfPoints;
    const int sizeB = b.halfPoints > 0 ? b.halfPoints : kDefaultHalfPoints;
    if (sizeA != sizeB) w += "\\fs" + QByteArray::number(sizeB);
    auto toggle = [&w](bool was, bool is, const char *on, const char *off) {
        if (was != is) w += is ? on : off;
    };
    toggle(a.bold, b.bold, "\\b", "\\b0");
    toggle(a.italic, b.italic, "\\i", "\\i0");
    if (a.underline != b.underline || (b.underline && a.underlineKind != b.underlineKind))
        w += b.underline ? kUnderlineWords[std::size_t(b.underlineKind)] : "\\ulnone";
    toggle(a.strike, b.strike, "\\strike", "\\strike0");
    if (to.color != from.color) w += "\\cf" + QByteArray::number(to.color);
    if (to.background != from.background) {
        const QByteArray n = QByteArray::number(to.background);
        w += "\\highlight" + n + "\\chcbpat" + n;
    }
    if (a.vertical != b.vertical || a.verticalOffset != b.verticalOffset) w += verticalChange(a, b);
    if (a.caps != b.caps)
        w += b.caps == RtfCaps::All     ? "\\caps"
             : b.caps == RtfCaps::Small ? "\\scaps"
             : a.caps == RtfCaps::All   ? "\\caps0"
                                        : "\\scaps0";
    toggle(a.hidden, b.hidden, "\\v", "\\v0");
    if (!w.isEmpty()) w += ' ';
    return w;
}

// The font and colour tables and each format's control words, in order of first use.
struct Tables {
    QStringList fonts;
    QHash<QString, int> fontIndex;
    std::vector<QRgb> colors;
    QHash<QRgb, int> colorIndex;
    std::vector<QByteArray> words; // per distinct written format
    std::vector<Written> written;  // per words: what they set
    std::vector<bool> symbolFont;  // per words: the text is in the Symbol font
    std::vector<bool> superscript; // per words
    QHash<QByteArray, int> wordsIndex;
    std::vector<int> formatToWords; // per content format; -1: not used yet

    int colorNumber(QRgb color) {
        const QRgb rgb = color & 0xFFFFFF;
        auto c = colorIndex.constFind(rgb);
        if (c == colorIndex.cend()) {
            c = colorIndex.insert(rgb, int(colors.size()) + 1);
            colors.push_back(rgb);
        }
        return *c;
    }

    int wordsFor(const RtfCharFormat &f, bool rightToLeft = false) {
        const QString name = f.fontName.isEmpty() ? kDefaultFont : f.fontName;
        auto font = fontIndex.constFind(name);
        if (font == fontIndex.cend()) {
            font = fontIndex.insert(name, int(fonts.size()) + 2);
            fonts.append(name);
        }
        const int color = f.color ? colorNumber(*f.color) : 0;
        const int background = f.background ? colorNumber(*f.background) : 0;
        QByteArray w = formatWords(f, *font, color, background, rightToLeft);
        auto same = wordsIndex.constFind(w);
        if (same != wordsIndex.cend()) return *same;
        wordsIndex.insert(w, int(words.size()));
        words.push_back(std::move(w));
        written.push_back({f, *font, color, background, rightToLeft});
        symbolFont.push_back(isSymbolFontName(name) || isWingdingsFontName(name) ||
                             isWebdingsFontName(name));
        superscript.push_back(f.vertical == RtfVertical::Super);
        return int(words.size()) - 1;
    }
};
} // namespace

namespace {
QByteArray write(const RtfContent &content, QByteArrayView prefix, const RtfSink *sink) {
    Tables tables;
    tables.formatToWords.assign(content.formats.size() + 1, -1);
    const RtfCharFormat defaultFormat;
    auto formatOf = [&](const RtfRun &run) -> const RtfCharFormat & {
        const bool known = run.format >= 0 && std::size_t(run.format) < content.formats.size();
        return known ? content.formats[run.format] : defaultFormat;
    };
    std::vector<int> runWords(content.runs.size(), -1);
    qsizetype textSize = 0, otherUnits = 0;
    for (std::size_t r = 0; r < content.runs.size(); ++r) {
        const RtfRun &run = content.runs[r];
        if (run.text.isEmpty()) continue;
        textSize += run.text.size();
        // Only a buffer for the whole is sized by the text; a sink's is not.
        if (!sink) otherUnits += unitsBeyondAscii(run.text);
        const bool known = run.format >= 0 && std::size_t(run.format) < content.formats.size();
        int &words = tables.formatToWords[known ? run.format : content.formats.size()];
        if (words < 0) words = tables.wordsFor(formatOf(run));
        runWords[r] = words;
    }
    const bool empty = textSize == 0;
    if (empty) tables.wordsFor(defaultFormat);

    // The tables' border colours go into the colour table with the text's.
    const TableRows rows(content, [&](QRgb color) { return tables.colorNumber(color); });

    // Room for the text and its escapes (a unit beyond ASCII is at most \u-32768\'3f, an
    // ASCII one two bytes) and the runs' words, most often without growing: a copy of the
    // whole would cost more than the count. The pages not written are never touched.
    // A sink takes the bytes in pieces of about a megabyte, from a buffer that stays in the
    // cache.
    Output out(sink ? qsizetype(1) << 20
                    : prefix.size() + textSize * 2 + otherUnits * (kMaxBytesPerUnit - 2) +
                          qsizetype(content.runs.size()) * 48 + 4096,
               sink);
    out.append(std::string_view(prefix.data(), std::size_t(prefix.size())));
    out.append("{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss ");
    out.append(kEditorFontName);
    out.append(";}{\\f1\\froman\\fcharset2 Symbol;}");
    for (qsizetype i = 0; i < tables.fonts.size(); ++i) {
        const QString &name = tables.fonts[i];
        out.append("{\\f");
        out.appendInt(int(i) + 2);
        out.append(name == kDefaultFont ? "\\fswiss " : "\\fnil ");
        // A semicolon would end the entry early.
        bool unicodeSkip = false;
        writeText(out, QString(name).remove(u';'), unicodeSkip, false, false);
        out.append(";}");
    }
    out.append("}\r\n{\\colortbl\\red0\\green0\\blue0;");
    for (QRgb rgb : tables.colors) {
        out.append("\\red");
        out.appendInt(qRed(rgb));
        out.append("\\green");
        out.appendInt(qGreen(rgb));
        out.append("\\blue");
        out.appendInt(qBlue(rgb));
        out.append(";");
    }
    out.append("}\r\n");
    const RtfListTable lists(content);
    out.appendBytes(lists.words());
    out.append("\\deflang2057");

    bool unicodeSkip = false;
    if (empty) {
        out.append("\\pard");
        out.appendBytes(tables.words[0]);
    }
    int current = -1;
    bool paragraphStart = true;
    // Paragraph formats: the one in force and the one of the paragraph being written.
    std::vector<QByteArray> paraWords(content.paraFormats.size());
    for (std::size_t i = 0; i < paraWords.size(); ++i)
        paraWords[i] = paragraphWords(
            content.paraFormats[i],
            content.paraFormats[i].table > 0 ? rows.depth(content.paraFormats[i].table) : 0);
    std::size_t paragraph = 0;
    int currentPara = -1;
    auto paraOf = [&](std::size_t i) {
        const int p = i < content.paragraphs.size() ? content.paragraphs[i] : -1;
        return p >= 0 && std::size_t(p) < paraWords.size() ? p : -1;
    };
    // The words from one format to another, made once for each pair; runs most often take
    // turns in the same order, so the change each format made last is tried first.
    std::vector<QByteArray> changeWords;
    QHash<quint64, int> changes;
    std::vector<std::pair<int, int>> lastChange; // by format: to which words, which change
    // List items: the number of the last item of each list and level, while the list goes on.
    std::map<std::pair<int, int>, int> numbers;
    std::size_t numbered = std::size_t(-1); // the paragraph whose number was counted
    auto listItem = [&](int para) -> const RtfParaFormat * {
        const RtfParaFormat *p = para >= 0 ? &content.paraFormats[std::size_t(para)] : nullptr;
        return p && p->list != RtfListStyle::None ? p : nullptr;
    };
    auto useWords = [&](int words) {
        const int para = paragraphStart ? paraOf(paragraph) : currentPara;
        const RtfParaFormat *item = paragraphStart ? listItem(para) : nullptr;
        if (paragraphStart && numbered != paragraph) {
            numbered = paragraph;
            if (!item) numbers.clear();
        }
        // Every list item writes its number, so its paragraph is written anew.
        if (words == current && para == currentPara && !item) return;
        if (paragraphStart) {
            out.appendBytes(rows.rowStart(paragraph));
            out.append("\\pard");
            if (item) {
                const std::pair<int, int> key(item->listId, item->listLevel);
                // A shallower item ends the deeper levels' numbering.
                numbers.erase(numbers.upper_bound(key), numbers.lower_bound({item->listId + 1, 0}));
                auto number = numbers.find(key);
                if (number == numbers.end())
                    number = numbers.emplace(key, item->listStart - 1).first;
                out.appendBytes(numberText(item->list, ++number->second));
            }
            if (para >= 0) out.appendBytes(paraWords[std::size_t(para)]);
            // Readers that number by list tell the lists apart by it; those of the older way
            // number on through all items of one kind side by side.
            if (item) {
                out.append("\\ls");
                out.appendInt(lists.number(paragraph));
            }
            currentPara = para;
            if (words == current) {
                out.put(' ');
                return;
            }
        }
        // After the first run only what changes is written; the whole words (with their
        // \plain) when they are no longer, or where right-to-left text needs them.
        const QByteArray &whole = tables.words[std::size_t(words)];
        if (current >= 0) {
            if (lastChange.size() <= std::size_t(current))
                lastChange.resize(tables.words.size(), {-1, -1});
            std::pair<int, int> &last = lastChange[std::size_t(current)];
            if (last.first == words) {
                current = words;
                out.appendBytes(changeWords[std::size_t(last.second)]);
                return;
            }
            const quint64 key = quint64(quint32(current)) << 32 | quint32(words);
            auto change = changes.constFind(key);
            if (change == changes.cend()) {
                QByteArray changed = changedWords(tables.written[std::size_t(current)],
                                                  tables.written[std::size_t(words)]);
                QByteArray chosen = !changed.isEmpty() && changed.size() < whole.size()
                                        ? std::move(changed)
                                        : whole;
                // Some readers take the \plain after a superscript for a paragraph break
                // unless the superscript was ended first.
                if (tables.superscript[std::size_t(current)] && chosen.startsWith("\\plain"))
                    chosen.prepend("\\nosupersub");
                change = changes.insert(key, int(changeWords.size()));
                changeWords.push_back(std::move(chosen));
            }
            last = {words, *change};
            current = words;
            out.appendBytes(changeWords[std::size_t(*change)]);
            return;
        }
        current = words;
        out.appendBytes(whole);
    };
    // The words whose right-to-left form the text before is in; -1: none. A paragraph mark
    // after such text stays in that form, whether it ends the same run or one of its own in
    // the same words, so that a document read back writes the mark as it did before.
    int rightToLeftOf = -1;
    for (std::size_t r = 0; r < content.runs.size(); ++r) {
        if (runWords[r] < 0) continue;
        const RtfRun &run = content.runs[r];
        const RtfCharFormat &format = formatOf(run);
        const bool symbolFont = tables.symbolFont[runWords[r]];
        int rightToLeftWords = -1;
        const QStringView text(run.text);
        for (qsizetype pos = 0; pos < text.size();) {
            const qsizetype nl = text.indexOf(u'\n', pos);
            const QStringView piece = text.sliced(pos, (nl < 0 ? text.size() : nl) - pos);
            if (piece.isEmpty() && (paragraphStart || rightToLeftOf != runWords[r])) {
                useWords(runWords[r]);
                rightToLeftOf = -1;
            }
            if (format.picture >= 0 && std::size_t(format.picture) < content.pictures.size()) {
                useWords(runWords[r]);
                rightToLeftOf = -1;
                paragraphStart = false;
                for (qsizetype i = 0; i < piece.size(); ++i)
                    writePicture(out, content.pictures[std::size_t(format.picture)]);
            } else {
                // Left-to-right text in the run's words, right-to-left stretches in their own.
                for (qsizetype at = 0; at < piece.size(); paragraphStart = false) {
                    if (!isRightToLeftAt(piece, at)) {
                        useWords(runWords[r]);
                        rightToLeftOf = -1;
                        at += writeText(out, piece.sliced(at), unicodeSkip, symbolFont, true);
                        continue;
                    }
                    const qsizetype end = rightToLeftEnd(piece, at);
                    if (rightToLeftWords < 0) rightToLeftWords = tables.wordsFor(format, true);
                    useWords(rightToLeftWords);
                    rightToLeftOf = runWords[r];
                    writeText(out, piece.sliced(at, end - at), unicodeSkip, symbolFont, false);
                    at = end;
                }
            }
            if (nl < 0) break;
            if (const QByteArray end = rows.paragraphEnd(paragraph); !end.isEmpty())
                out.appendBytes(end);
            else
                out.append("\r\n\\par ");
            paragraphStart = true;
            ++paragraph;
            pos = nl + 1;
        }
    }
    // A table at the very end ends the document with its row.
    if (rows.inTable(paragraph)) {
        if (paragraphStart) useWords(current >= 0 ? current : 0);
        out.appendBytes(rows.paragraphEnd(paragraph));
        out.append("}\r\n");
        return out.finish();
    }
    // An empty last paragraph has no text to write its format before.
    if (paragraphStart && paraOf(paragraph) != currentPara) {
        out.append("\\pard");
        if (paraOf(paragraph) >= 0) out.appendBytes(paraWords[std::size_t(paraOf(paragraph))]);
        if (listItem(paraOf(paragraph))) {
            out.append("\\ls");
            out.appendInt(lists.number(paragraph));
        }
    }
    out.append("\r\n\\par }\r\n");
    return out.finish();
}
} // namespace

QByteArray writeRtf(const RtfContent &content, QByteArrayView prefix) {
    return write(content, prefix, nullptr);
}

void writeRtf(const RtfContent &content, QByteArrayView prefix, const RtfSink &sink) {
    write(content, prefix, &sink);
}
