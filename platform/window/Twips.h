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

// The outer frame of a top-level window, in twips (see WindowFrame.h).
TwipsRect outerGeometryTwips(const QWidget &window);
// The outer frame the window has in the normal state: while it is maximised or minimised, or
// not yet restored by the window manager, the one it gets back.
TwipsRect normalOuterGeometryTwips(const QWidget &window);
// Moves and sizes a top-level window's outer frame in the normal state.
void setOuterGeometryTwips(QWidget &window, const TwipsRect &r);
// Moves the outer frame's top left corner; the size stays.
void moveOuterTwips(QWidget &window, float left, float top);
// Sets the height (the width) of the normal state's frame; its left and top stay.
void setOuterHeightTwips(QWidget &window, float height);
void setOuterWidthTwips(QWidget &window, float width);
// The client area of a widget, in twips.
float clientWidthTwips(const QWidget &w);
float clientHeightTwips(const QWidget &w);
