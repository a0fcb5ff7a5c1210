#include "properties/CentreForm.h"

#include "platform/Twips.h"

#include <QWidget>

QPointF centredPosition(float screenWidth, float screenHeight, float formWidth, float formHeight) {
    const float left = (screenWidth - formWidth) / 2.0f;
    const float top = (screenHeight - formHeight) / 2.0f;
    return {left, top};
}

void CentreForm(QWidget &form) {
    TwipsRect outer = outerGeometryTwips(form);
    // A window not shown yet has no frame; the frame of its owner, drawn by the same window
    // manager, stands in for it, so that the framed window comes out centred.
    if (!form.isVisible() && form.parentWidget()) {
        const QWidget *owner = form.parentWidget()->window();
        outer.width += float((owner->frameGeometry().width() - owner->width()) * twipsPerPixelX());
        outer.height +=
            float((owner->frameGeometry().height() - owner->height()) * twipsPerPixelY());
    }
    const QPointF p =
        centredPosition(screenWidthTwips(), screenHeightTwips(), outer.width, outer.height);
    moveOuterTwips(form, float(p.x()), float(p.y()));
}
