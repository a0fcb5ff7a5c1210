#pragma once
// Centres a window on the screen.
#include <QPointF>

class QWidget;

// The top left corner, in twips, that centres a form of the given outer size on the screen.
// A form larger than the screen gets a negative position.
QPointF centredPosition(float screenWidth, float screenHeight, float formWidth, float formHeight);
// Moves the form's outer frame to the centre of the screen; its size stays.
void CentreForm(QWidget &form);
