#pragma once
// The pointing hand the About box's links show under the mouse: a 32 x 32 two-colour cursor
// (black outline, white fill) with its hot spot at the tip of the index finger, 12, 4.
#include <QCursor>
#include <QPixmap>

inline constexpr int kHandHotSpotX = 12;
inline constexpr int kHandHotSpotY = 4;

QCursor handCursor();
// The same hand as a picture, transparent around it.
QPixmap handPicture();
