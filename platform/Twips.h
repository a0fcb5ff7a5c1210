#pragma once
// Window and screen geometry in twips (1/1440 inch). Twips per pixel come from the screen's
// logical DPI: 15 at 96 DPI. Left/Top/Width/Height of a top-level window are its outer frame.
class QWidget;

struct TwipsRect {
    float left = 0, top = 0, width = 0, height = 0;
};

int twipsPerPixelX();
int twipsPerPixelY();
float screenWidthTwips();
float screenHeightTwips();
int twipsToPixelsX(float twips);
int twipsToPixelsY(float twips);

// The outer frame of a top-level window, in twips.
TwipsRect outerGeometryTwips(const QWidget &window);
// Moves and sizes a top-level window's outer frame. The frame's margins are known only once
// the window manager framed the window, so a window not shown yet keeps the wanted outer size
// and is corrected when the margins appear (see correctOuterSize).
void setOuterGeometryTwips(QWidget &window, const TwipsRect &r);
// Moves the outer frame's top left corner; the size stays.
void moveOuterTwips(QWidget &window, float left, float top);
void setOuterHeightTwips(QWidget &window, float height);
void setOuterWidthTwips(QWidget &window, float width);
// Called by the window on show/move: re-fits the client so the outer size is the wanted one.
void correctOuterSize(QWidget &window);
// The client area of a widget, in twips.
float clientWidthTwips(const QWidget &w);
float clientHeightTwips(const QWidget &w);
