/*
 * Places controls from twip measures, chains their keyboard focus and centres a form's outer frame
 * on the screen. setKeyboardOrder() sorts the caller's list in place; controlAfter() walks the
 * list as it finds it, so it follows the keyboard order only once that sort has run.
 */
#include "platform/dialogs/FormLayout.h"

#include "platform/window/Twips.h"
#include "platform/window/WindowFrame.h"

#include <QWidget>
#include <algorithm>

QRect pixelRect(const ControlPlace &p) {
    return {twipsToPixelsX(p.left), twipsToPixelsY(p.top), twipsToPixelsX(p.width),
            twipsToPixelsY(p.height)};
}

void placeControl(QWidget &control, const ControlPlace &p) {
    // The length is passed along because a string_view need not end in a zero byte.
    const QString name = QString::fromLatin1(p.name.data(), qsizetype(p.name.size()));
    control.setObjectName(name);
    control.setGeometry(pixelRect(p));
}

void setKeyboardOrder(KeyboardOrder &controls) {
    // Controls with equal numbers keep the order in which they were added.
    std::stable_sort(controls.begin(), controls.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    QWidget *previous = nullptr;
    for (const auto &[order, w] : controls) {
        // A skipped control leaves `previous` alone, so the chain joins its neighbours directly.
        if (w->focusPolicy() == Qt::NoFocus) continue;
        if (previous) QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

QWidget *controlAfter(const KeyboardOrder &controls, const QWidget *control) {
    const auto at = std::find_if(controls.begin(), controls.end(),
                                 [control](const auto &e) { return e.second == control; });
    const size_t n = controls.size(), from = size_t(at - controls.begin());
    // Offsets 1 to n - 1 leave out the control itself: with n = 4 and from = 2 the entries tried
    // are 3, 0 and 1. An empty list never reaches the modulo.
    for (size_t k = 1; k < n; ++k)
        if (QWidget *w = controls[(from + k) % n].second; w->focusPolicy() != Qt::NoFocus) return w;
    return nullptr;
}

QFont dialogFont(qreal points, bool bold) {
    QFont f;
    f.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Nimbus Sans"),
                   QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

QPointF centredPosition(float screenWidth, float screenHeight, float formWidth, float formHeight) {
    // A screen of 15360 twips and a form of 4800 give (15360 - 4800) / 2 = 5280.
    const float left = (screenWidth - formWidth) / 2.0f;
    const float top = (screenHeight - formHeight) / 2.0f;
    return {left, top};
}

void CentreForm(QWidget &form) {
    TwipsRect outer = outerGeometryTwips(form);
    // A window not shown yet whose frame the window manager did not tell: the frame of its
    // owner, drawn by the same manager, stands in for it, so that the framed window comes out
    // centred.
    if (!form.isVisible() && form.parentWidget() && normalFrameMargins(form).isNull()) {
        const QWidget *owner = form.parentWidget()->window();
        // frameGeometry() counts the frame and width() does not, so the difference is both side
        // borders together: 8 pixels at 15 twips each add 120.
        outer.width += float((owner->frameGeometry().width() - owner->width()) * twipsPerPixelX());
        outer.height +=
            float((owner->frameGeometry().height() - owner->height()) * twipsPerPixelY());
    }
    const QPointF p =
        centredPosition(screenWidthTwips(), screenHeightTwips(), outer.width, outer.height);
    moveOuterTwips(form, float(p.x()), float(p.y()));
}
