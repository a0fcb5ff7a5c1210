#include "properties/CentreForm.h"

#include "platform/Twips.h"

QPointF centredPosition(float screenWidth, float screenHeight, float formWidth, float formHeight) {
    const float left = (screenWidth - formWidth) / 2.0f;
    const float top = (screenHeight - formHeight) / 2.0f;
    return {left, top};
}

void CentreForm(QWidget &form) {
    const TwipsRect outer = outerGeometryTwips(form);
    const QPointF p =
        centredPosition(screenWidthTwips(), screenHeightTwips(), outer.width, outer.height);
    moveOuterTwips(form, float(p.x()), float(p.y()));
}
