/*
 * Cuts the bytes of a note file into items and converts single items to numbers and booleans.
 * item(), lineRest() and rest() share one position, pos_, which only moves forward, so a caller
 * must ask for things in the order of the file. The conversions keep no state and work on bytes
 * already taken out.
 */
#include "files/NoteItemReader.h"

#include <cmath>
#include <limits>

bool NoteItemReader::atLineEnd() const {
    return pos_ < data_.size() && (data_[pos_] == '\r' || data_[pos_] == '\n');
}

void NoteItemReader::skipLineEnd() {
    // CR LF, a lone CR and a lone LF each count as one line end; LF CR counts as two.
    if (pos_ < data_.size() && data_[pos_] == '\r') ++pos_;
    if (pos_ < data_.size() && data_[pos_] == '\n') ++pos_;
}

std::optional<QByteArray> NoteItemReader::item() {
    while (pos_ < data_.size() && data_[pos_] == ' ')
        ++pos_;
    // Tested after the spaces are skipped, so a file with nothing but spaces left has no further
    // item. An empty line still gives an empty item.
    if (pos_ >= data_.size()) return std::nullopt;

    QByteArray value;
    if (data_[pos_] == '"') {
        // Two quotes in a row inside the quotes are one quote of the item.
        qsizetype close = data_.indexOf('"', pos_ + 1);
        qsizetype from = pos_ + 1;
        // For "a""b" the first pass adds a and one quote, then goes on behind the pair; the code
        // after the loop adds b.
        while (close >= 0 && close + 1 < data_.size() && data_[close + 1] == '"') {
            value += data_.mid(from, close + 1 - from);
            from = close + 2;
            close = data_.indexOf('"', from);
        }
        // Without a closing quote the item takes the remaining data, commas and line ends
        // included.
        const qsizetype end = close < 0 ? data_.size() : close;
        value += data_.mid(from, end - from);
        pos_ = close < 0 ? data_.size() : close + 1;
        // Anything between the closing quote and the delimiter is dropped.
        while (pos_ < data_.size() && data_[pos_] != ',' && !atLineEnd())
            ++pos_;
    } else {
        const qsizetype start = pos_;
        while (pos_ < data_.size() && data_[pos_] != ',' && !atLineEnd())
            ++pos_;
        value = data_.mid(start, pos_ - start);
    }
    // Takes one delimiter only: a comma right before a line end leaves an empty item to be read
    // next.
    if (pos_ < data_.size() && data_[pos_] == ',')
        ++pos_;
    else
        skipLineEnd();
    return value;
}

std::optional<QByteArray> NoteItemReader::lineRest() {
    if (pos_ >= data_.size()) return std::nullopt;
    const qsizetype start = pos_;
    while (pos_ < data_.size() && !atLineEnd())
        ++pos_;
    QByteArray line = data_.mid(start, pos_ - start);
    skipLineEnd();
    return line;
}

QByteArray NoteItemReader::rest() {
    QByteArray r = data_.mid(pos_);
    pos_ = data_.size();
    return r;
}

namespace {
std::optional<double> itemToNumber(const QByteArray &item) {
    const QByteArray t = item.trimmed();
    if (t.isEmpty()) return 0.0; // an empty item reads as zero
    for (char c : t)
        if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'))
            return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return std::nearbyint(v); // the default rounding mode rounds a half to even
}
} // namespace

std::optional<int32_t> itemToInt32(const QByteArray &item) {
    const std::optional<double> v = itemToNumber(item);
    if (!v || *v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return int32_t(*v);
}

std::optional<uint8_t> itemToByte(const QByteArray &item) {
    const std::optional<double> v = itemToNumber(item);
    // The range is tested on the rounded value: 254.5 becomes 254 and passes, 255.5 becomes 256
    // and is refused.
    if (!v || *v < 0 || *v > 255) return std::nullopt;
    return uint8_t(*v);
}

std::optional<bool> itemToBool(const QByteArray &item) {
    const QByteArray t = item.trimmed();
    if (t == "#TRUE#" || t.compare("True", Qt::CaseInsensitive) == 0) return true;
    if (t == "#FALSE#" || t.compare("False", Qt::CaseInsensitive) == 0) return false;
    return std::nullopt;
}
