#pragma once
// The outer frame of a top-level window, which the window manager draws around the client
// and reports only once it framed the window. Kept per window:
// - the frame's margins in the normal state (asked of the manager before the first show
//   where it answers such a request, else learnt when it frames the window);
// - the outer geometry of the normal state, which a maximised or minimised window gets back,
//   and which a window the manager has not restored yet still has to get;
// - an outer size set before the margins were known, corrected once when they appear. Only
//   a geometry the program set is corrected, never one the user or the manager gave.
// All in pixels; the frame's position is its top left corner.
#include <QMargins>
#include <QRect>

class QWidget;

// The current outer frame (the client and the margins expected for it while not framed).
QRect outerGeometry(const QWidget &window);
// The outer frame in the normal state.
QRect normalOuterGeometry(const QWidget &window);
// Moves and sizes the window so that its outer frame in the normal state is `outer`.
void setNormalOuterGeometry(QWidget &window, const QRect &outer);
// Moves the outer frame's top left corner; the size stays.
void moveOuter(QWidget &window, const QPoint &topLeft);
// The margins of the frame in the normal state; none while not known.
QMargins normalFrameMargins(const QWidget &window);
