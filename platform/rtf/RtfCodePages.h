#pragma once
// The 8-bit code pages of RTF text: a document names one (\ansicpg), each font may name
// another (\fcharset, \cpg), and \'hh bytes and 8-bit text decode by the page of the font
// in use. Windows-1252 is our own exact table; the Symbol font's encoding is a table of
// its own; every other Windows and DOS code page, the double-byte ones of Japanese,
// Chinese and Korean included, decodes through the toolkit's converters.
#include <QStringDecoder>
#include <QStringView>

#include <array>
#include <memory>
#include <vector>

// Code page numbers with a meaning of their own in RTF.
constexpr int kRtfAnsiCodePage = 1252;
constexpr int kRtfSymbolCodePage = 42;
// Not code pages of RTF's: the ones the reader gives the Wingdings and Webdings fonts.
constexpr int kRtfWingdingsCodePage = -42;
constexpr int kRtfWebdingsCodePage = -43;

// The code page of a font's \fcharsetN, or 0 when the charset names none (the font then
// uses the document's code page).
int rtfCharsetCodePage(int charset);
// True for the font whose 8-bit characters are the Symbol encoding, whatever its charset.
bool isSymbolFontName(QStringView name);
bool isWingdingsFontName(QStringView name);
bool isWebdingsFontName(QStringView name);
// The Unicode character a word processor shows for a byte in the Symbol font; bytes
// below 0x20 stay control characters.
char16_t symbolToUnicode(unsigned char byte);
// The same for the Wingdings font, whose signs are pictures beyond the 16-bit range too; a
// sign with no character of its own is the font's own character (0xF000 and the byte), as
// its \uN writers give it.
char32_t wingdingsToUnicode(unsigned char byte);
char32_t webdingsToUnicode(unsigned char byte);

class RtfCodePage {
  public:
    // A code page the reader cannot decode reads as Windows-1252.
    explicit RtfCodePage(int codePage);
    RtfCodePage(const RtfCodePage &) = delete;
    RtfCodePage &operator=(const RtfCodePage &) = delete;

    // The character of each byte on its own (a lead byte's entry is never used).
    const std::array<char16_t, 256> &bytes() const { return bytes_; }
    bool doubleByte() const { return doubleByte_; }
    bool isLead(unsigned char byte) const { return lead_[byte]; }
    // The characters of a lead byte and the byte after it, into out (at most 4 units);
    // returns how many. A trail byte that does not pair comes back as a character of its own.
    int decodePair(unsigned char lead, unsigned char trail, char16_t *out);

  private:
    std::array<char16_t, 256> bytes_{};
    std::array<bool, 256> lead_{};
    bool doubleByte_ = false;
    std::unique_ptr<QStringDecoder> decoder_;
    // Pairs already decoded to one unit, by lead * 256 + trail; 0xFFFF: not yet decoded.
    std::vector<char16_t> pairs_;
};

// The code pages one document uses, made when first asked for. Only code pages the reader
// knows get a table, so a hostile document cannot make it build more than a few.
class RtfCodePages {
  public:
    static constexpr int kAnsi = 0;   // Windows-1252
    static constexpr int kSymbol = 1; // the Symbol font
    static constexpr int kWingdings = 2;
    static constexpr int kWebdings = 3;
    // Pages whose bytes are symbols, shown as characters in another font.
    static bool symbolic(int index) { return index == kSymbol || pictureSigns(index); }
    // Those whose signs are pictures, also beyond the 16-bit range.
    static bool pictureSigns(int index) { return index == kWingdings || index == kWebdings; }

    RtfCodePages();
    ~RtfCodePages();
    // A small index for a code page number; -1 for a code page the reader does not know.
    static int indexOf(int codePage);
    RtfCodePage &page(int index);

  private:
    std::vector<std::unique_ptr<RtfCodePage>> pages_;
};
