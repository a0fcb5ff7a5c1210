#pragma once
// The note file as a stream of items: an item ends at a comma or a line end, and the
// delimiter goes with it; leading spaces are skipped; an item that starts with a double
// quote runs to the next one and may hold commas; two quotes in a row within it are one
// quote of the item.
#include <QByteArray>
#include <optional>

class NoteItemReader {
  public:
    explicit NoteItemReader(QByteArray data) : data_(std::move(data)) {}

    // The next item, or nullopt at the end of the file.
    std::optional<QByteArray> item();
    // The rest of the current line, verbatim; nullopt at the end of the file.
    std::optional<QByteArray> lineRest();
    // Everything up to the end of the file.
    QByteArray rest();

  private:
    bool atLineEnd() const;
    void skipLineEnd();
    QByteArray data_;
    qsizetype pos_ = 0;
};

// Item conversions; nullopt when the text does not convert to the type or its range.
// Numbers are decimal, a fraction rounded half to even.
std::optional<int32_t> itemToInt32(const QByteArray &item);
std::optional<uint8_t> itemToByte(const QByteArray &item);
// "#TRUE#"/"#FALSE#" and the words True/False.
std::optional<bool> itemToBool(const QByteArray &item);
