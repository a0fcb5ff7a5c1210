#pragma once
// Keeping a window where it can be seen. A note file keeps the place the note had on the
// screens of its day; a larger monitor since detached leaves it where no screen is now.
#include <QList>
#include <QPoint>
#include <QRect>

class QWidget;

// Where a window whose outer frame is `outer` goes: where it is while any part of it lies
// on one of `screens`; otherwise inside the work area of the screen nearest to it, as close
// to where it was as fits (top left when it is larger). `areas` are the screens' work areas,
// in the same order.
QPoint visiblePosition(const QRect &outer, const QList<QRect> &screens, const QList<QRect> &areas);
// Moves a top-level window that lies outside every screen into view on the nearest one.
void bringIntoView(QWidget &window);

// Where a window whose outer frame is `outer` goes to lie inside `area` (a work area): moved in
// just as far as it reaches out, right and down first; its left and top stay at the area's when
// it is larger.
QPoint insidePosition(const QRect &outer, const QRect &area);
// Moves a top-level window whose frame reaches out of the work area of its screen (the one
// under its top left corner) in just enough to lie inside it.
void keepInsideWorkArea(QWidget &window);
