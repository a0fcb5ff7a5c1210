#pragma once
// How the program lays out its forms: each form's controls in a table placed in twips
// relative to their container, with the keyboard order; one dialog font for every form, made
// for a narrow 8-point sans serif; centring on the screen.
#include <QFont>
#include <QPointF>
#include <QRect>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

class QWidget;

// A control's place and size in twips relative to its container, and its place in the
// keyboard order (0 first; -1 for the window itself and controls outside the order).
struct ControlPlace {
    std::string_view name;
    float left, top, width, height;
    int tabOrder = -1;
};

// The entry of that name in `table`. A name missing from the table does not compile where
// the place is a constant expression, and throws at run time.
constexpr const ControlPlace &placeOf(std::span<const ControlPlace> table, std::string_view name) {
    for (const ControlPlace &p : table)
        if (p.name == name) return p;
    throw "a control missing from the layout table";
}

// The place in pixels of the screen.
QRect pixelRect(const ControlPlace &p);
// Names `control` after its place (object and accessible name) and puts it there.
void placeControl(QWidget &control, const ControlPlace &p);

// The controls of a form with their place in the keyboard order.
using KeyboardOrder = std::vector<std::pair<int, QWidget *>>;
// Chains the focus through the controls that take it, in the order of their numbers.
void setKeyboardOrder(KeyboardOrder &controls);
// The first control after `control` in the order (wrapping round) that takes the focus: where
// a label's access key sends it.
QWidget *controlAfter(const KeyboardOrder &controls, const QWidget *control);

// The forms' font at `points` points: MS Sans Serif, or the first stand-in of about its width
// that the system has.
QFont dialogFont(qreal points, bool bold = false);

// The top left corner, in twips, that centres a form of the given outer size on the screen.
// A form larger than the screen gets a negative position.
QPointF centredPosition(float screenWidth, float screenHeight, float formWidth, float formHeight);
// Moves the form's outer frame to the centre of the screen; its size stays. A form not
// shown yet has no frame: its owner's, drawn by the same window manager, stands in for it.
void CentreForm(QWidget &form);
