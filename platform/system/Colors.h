#pragma once
// Colours are 32-bit values 0x00BBGGRR, or a system colour reference (0x80000000 plus an
// index) that is resolved against the application palette.
#include <QColor>
#include <cstdint>

constexpr uint32_t kSystemColourFlag = 0x80000000u;
constexpr uint32_t kWindowTextColour = 0x80000008u;

QColor colorFromBgr(uint32_t value);
// A colour as a note draws it: the window-text reference is the note's own black text on its
// coloured surface, whatever the desktop's palette (a dark desktop's near-white text would be
// unreadable on yellow); any other value as colorFromBgr gives it.
QColor colorOnNote(uint32_t value);
inline constexpr QRgb kNoteTextRgb = 0xFF000000u;
// The 0x00BBGGRR value of a colour (alpha dropped).
uint32_t bgrFromColor(const QColor &color);
