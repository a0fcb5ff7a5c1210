#pragma once
// Puts a top-level window into or out of the always-on-top band without moving, sizing or
// activating it. A window not shown yet takes the band at its first show.
class QWidget;

void placeInTopmostBand(QWidget &window, bool topmost);
bool isInTopmostBand(const QWidget &window);
