#pragma once
// The character formats of a selection in the editor's terms: each reads the common value of
// the selection's characters (the format at the caret when nothing is selected), nullopt when
// they differ. Free functions over a cursor, so they need no editor widget.
#include <QString>
#include <QTextCursor>
#include <cstdint>
#include <optional>

// The colour as 0x00BBGGRR; text without a colour of its own reads as 0 (black).
std::optional<uint32_t> selectionColor(const QTextCursor &sel);
std::optional<bool> selectionBold(const QTextCursor &sel);
std::optional<bool> selectionItalic(const QTextCursor &sel);
std::optional<bool> selectionUnderline(const QTextCursor &sel);
std::optional<bool> selectionStrikeThru(const QTextCursor &sel);
// Text without a font of its own reads as the document's default font.
std::optional<QString> selectionFontName(const QTextCursor &sel);
std::optional<float> selectionFontSize(const QTextCursor &sel);
