#pragma once
// Puts a top-level window into or out of the always-on-top band without moving, sizing or
// activating it, and shows it when it is hidden.
class QWidget;

void placeInTopmostBand(QWidget &window, bool topmost);
bool isInTopmostBand(const QWidget &window);
