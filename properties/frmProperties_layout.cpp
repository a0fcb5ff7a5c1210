// The dialog's window and controls, made from the layout table at each showing.
#include "properties/frmProperties.h"

#include "note/frmMain.h"
#include "platform/dialogs/FormLayout.h"
#include "properties/AlarmFields.h"
#include "properties/PropertiesWindow.h"
#include "properties/SampleText.h"
#include "properties/TabStrip.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <string_view>

namespace {
// Each row holds the name, left, top, width, height and place in the keyboard order. Positions
// count from the control's container, so txtSample at 0, 120 lies at the left edge of its panel,
// not of the window. The numbers 0 to 24 each occur once; the window itself has -1. A name here
// must match the string given to make or placeOf.
constexpr ControlPlace kLayout[] = {
    {"frmProperties", 0, 0, 3375, 2295, -1},     {"Tabs", 120, 120, 3135, 1575, 0},
    {"picPanels(0)", 240, 480, 2895, 1125, 21},  {"picPanels(1)", 240, 480, 2895, 1125, 22},
    {"picPanels(2)", 240, 480, 2895, 1125, 23},  {"txtSample", 0, 120, 1335, 855, 1},
    {"cmdBackColour", 1440, 120, 1455, 375, 2},  {"cmdForeColour", 1440, 600, 1455, 375, 3},
    {"lblSize", 0, 120, 375, 255, 24},           {"optNoteSize(0)", 480, 120, 1095, 255, 4},
    {"optNoteSize(1)", 480, 420, 615, 255, 5},   {"optNoteSize(2)", 480, 720, 735, 255, 6},
    {"optNoteSize(3)", 1680, 120, 855, 255, 7},  {"optNoteSize(4)", 1680, 420, 735, 255, 8},
    {"optNoteSize(5)", 1680, 720, 1095, 255, 9}, {"lblTitle", 0, 120, 375, 255, 10},
    {"txtTitle", 480, 75, 2415, 285, 11},        {"chkOnTop", 480, 480, 1455, 255, 12},
    {"chkAlarm", 480, 840, 735, 255, 13},        {"txtHour", 1320, 840, 300, 285, 14},
    {"lblColon", 1680, 855, 135, 255, 15},       {"txtMin", 1800, 840, 300, 285, 16},
    {"chkWave", 2160, 480, 735, 255, 17},        {"cmdOK", 480, 1800, 855, 375, 18},
    {"cmdCancel", 1440, 1800, 855, 375, 19},     {"cmdApply", 2400, 1800, 855, 375, 20},
};

// Makes one control, puts it at its place in the table and notes its order number. The container
// goes last to the constructor, as the Qt parent, so it owns the control and deletes it along with
// itself.
template <class W, class... Args>
W *make(KeyboardOrder &ordered, QWidget *container, std::string_view name, Args &&...args) {
    const ControlPlace &p = placeOf(kLayout, name);
    W *w = new W(std::forward<Args>(args)..., container);
    placeControl(*w, p);
    ordered.emplace_back(p.tabOrder, w);
    return w;
}

// A check box, option or label caption wider than its place in the table (the system's font is not
// the one the layout was made for) widens the control, up to the next control on its right or the
// container's edge, so that no caption is clipped.
void fitCaption(QWidget *w) {
    // Push buttons are left alone: the style's size hint asks for a minimum width there.
    if (!qobject_cast<QCheckBox *>(w) && !qobject_cast<QRadioButton *>(w) &&
        !qobject_cast<QLabel *>(w))
        return;
    // The hint depends on the font, so the dialog's font must be set before this runs.
    const int wanted = w->sizeHint().width();
    if (wanted <= w->width()) return;
    int limit = w->parentWidget()->width();
    // The children also include objects that are no widgets, such as a button group, and a child
    // window's geometry would be in screen coordinates; both are skipped.
    for (QObject *o : w->parentWidget()->children()) {
        auto *other = qobject_cast<QWidget *>(o);
        if (!other || other == w || other->isWindow()) continue;
        const QRect g = other->geometry();
        // Two controls share a row when their vertical extents overlap, even with different tops:
        // lblTitle (top 120) is held back by txtTitle (top 75).
        const bool sameRow = g.top() < w->geometry().bottom() && g.bottom() > w->y();
        if (sameRow && g.left() >= w->geometry().right()) limit = std::min(limit, g.left());
    }
    // The limit is a position in the container, hence the subtraction of x. In table units,
    // optNoteSize(0) at 480 may grow from 1095 to 1200 at most, because optNoteSize(3) starts at
    // 1680.
    w->resize(std::min(wanted, limit - w->x()), w->height());
}
} // namespace

// Runs before wireEvents, so the starting values set here reach none of the dialog's handlers and
// mark no group as changed.
void frmProperties::createControls(frmMain &note) {
    KeyboardOrder ordered;
    window = new PropertiesWindow(&note);
    window->setObjectName(QStringLiteral("frmProperties"));
    window->setWindowTitle(QStringLiteral("Note Properties"));
    window->setFixedSize(pixelRect(placeOf(kLayout, "frmProperties")).size());
    // Set before the controls are made: they inherit it, and fitCaption measures with it.
    window->setFont(dialogFont(8));

    Tabs = make<TabStrip>(ordered, window, "Tabs");
    Tabs->addTab(QStringLiteral("Appearance"));
    Tabs->addTab(QStringLiteral("Size"));
    Tabs->addTab(QStringLiteral("Others"));
    Tabs->setSelectedIndex(1);
    const char *panelNames[] = {"picPanels(0)", "picPanels(1)", "picPanels(2)"};
    for (int i = 0; i < 3; ++i) {
        // The panels are children of the window, not of the tab strip, so they are its siblings
        // and can be raised above it.
        picPanels[i] = make<QWidget>(ordered, window, panelNames[i]);
        picPanels[i]->setFocusPolicy(Qt::NoFocus);
    }

    QWidget *appearance = picPanels[0];
    txtSample = make<SampleText>(ordered, appearance, "txtSample");
    txtSample->setText(QStringLiteral("Sample"));
    // Only a starting value: loadSample replaces it with the note's colour.
    txtSample->setBackColor(0xFFFF);
    cmdBackColour =
        make<QPushButton>(ordered, appearance, "cmdBackColour", QStringLiteral("Note &Colour"));
    cmdForeColour =
        make<QPushButton>(ordered, appearance, "cmdForeColour", QStringLiteral("&Text Properties"));

    QWidget *size = picPanels[1];
    lblSize = make<QLabel>(ordered, size, "lblSize", QStringLiteral("Si&ze:"));
    optNoteSizeGroup = new QButtonGroup(window);
    const char *optNames[] = {"optNoteSize(0)", "optNoteSize(1)", "optNoteSize(2)",
                              "optNoteSize(3)", "optNoteSize(4)", "optNoteSize(5)"};
    const char *optCaptions[] = {"Mi&nimised", "&Tiny",  "&Small",
                                 "&Medium",    "&Large", "Ma&ximised"};
    for (int i = 0; i < 6; ++i) {
        optNoteSize[i] =
            make<QRadioButton>(ordered, size, optNames[i], QString::fromLatin1(optCaptions[i]));
        // The id equals the preset's index, which idToggled hands on to optNoteSize_Click and
        // which NoteState.NoteSize stores.
        optNoteSizeGroup->addButton(optNoteSize[i], i);
    }
    // Keeps one option selected even if the note's size is outside 0 to 5. For a note already at
    // 2, Form_Load's setChecked then changes nothing and SizeChanged is not marked.
    optNoteSize[2]->setChecked(true);

    QWidget *others = picPanels[2];
    lblTitle = make<QLabel>(ordered, others, "lblTitle", QStringLiteral("&Title:"));
    txtTitle = make<QLineEdit>(ordered, others, "txtTitle");
    txtTitle->setValidator(new SingleLineValidator(txtTitle));
    chkOnTop = make<QCheckBox>(ordered, others, "chkOnTop", QStringLiteral("Always &On Top"));
    chkAlarm = make<QCheckBox>(ordered, others, "chkAlarm", QStringLiteral("Alar&m"));
    // Form_Load overwrites both texts with the current time or the note's alarm time.
    txtHour = make<QLineEdit>(ordered, others, "txtHour", QStringLiteral("22"));
    lblColon = make<QLabel>(ordered, others, "lblColon", QStringLiteral(":"));
    txtMin = make<QLineEdit>(ordered, others, "txtMin", QStringLiteral("22"));
    chkWave = make<QCheckBox>(ordered, others, "chkWave", QStringLiteral("&Wave"));
    for (QLineEdit *field : {txtHour, txtMin}) {
        field->setMaxLength(2);
        // Matches the unchecked alarm box. Checking it, by the user or by Form_Load, enables the
        // fields through chkAlarm_Click.
        field->setEnabled(false);
    }
    lblColon->setEnabled(false);

    cmdOK = make<QPushButton>(ordered, window, "cmdOK", QStringLiteral("OK"));
    cmdCancel = make<QPushButton>(ordered, window, "cmdCancel", QStringLiteral("Cancel"));
    cmdApply = make<QPushButton>(ordered, window, "cmdApply", QStringLiteral("&Apply"));
    cmdOK->setDefault(true);
    // cmdOk_Click reads this state: with Apply disabled, OK closes the dialog without applying
    // anything.
    cmdApply->setEnabled(false);

    // The panels lie inside the tab strip, above it.
    for (QWidget *panel : picPanels)
        panel->raise();

    // Needs every control in place, since the room for a caption depends on its neighbours.
    for (const auto &[order, w] : ordered)
        fitCaption(w);

    // The entries were added in the order of creation, so the table's number counts: lblSize is
    // made before the size options (4 to 9) but carries 24.
    setKeyboardOrder(ordered);
    // A label's access key moves the focus to the control that follows it in the keyboard
    // order, as far as that control takes the focus.
    for (QLabel *label : {lblSize, lblTitle}) {
        // lblTitle has 10 and leads to txtTitle with 11. lblSize has the highest number, so its
        // key goes round to the tab strip, number 0.
        label->setBuddy(controlAfter(ordered, label));
        label->setFocusPolicy(Qt::NoFocus);
    }
}
