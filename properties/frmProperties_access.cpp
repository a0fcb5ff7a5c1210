// What a screen reader is told of the dialog. Buttons, boxes, options and tabs are named by
// their captions and the title field by its label, all by the toolkit; here the fields without
// a caption get names, each panel is a group named after its tab (the size options' group by
// the Size label, whose access key still goes to the tab strip), and Tab comes to the size
// option that is selected rather than to the first one.
//
// The keys of the boxes and options: the arrow keys walk the six size options in their order
// (the toolkit moves by place in their two columns, where Down from Small finds nothing), an
// access key sets a box or option before the focus comes to it (so a reader hears the new
// state, not the old one), and Enter on a box or option confirms the dialog, also where the
// desktop's theme makes Enter press the button that has the focus.
#include "platform/a11y/Accessibility.h"
#include "properties/TabStrip.h"
#include "properties/frmProperties.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>

#include "properties/PropertiesWindow.h"
#include "properties/SampleText.h"

namespace {
class ButtonKeys : public QObject {
  public:
    ButtonKeys(QDialog *dialog, std::array<QRadioButton *, 6> options)
        : QObject(dialog), dialog_(dialog), options_(options) {}

  protected:
    bool eventFilter(QObject *watched, QEvent *e) override {
        if (e->type() != QEvent::Shortcut && e->type() != QEvent::KeyPress) return false;
        // Not a button any more while it is being destroyed.
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (!button) return false;
        if (e->type() == QEvent::Shortcut) {
            if (static_cast<QShortcutEvent *>(e)->isAmbiguous() || !button->isEnabled())
                return false;
            // A chosen option is chosen again: nothing changes, as with the toolkit's click.
            button->click();
            if (button->isVisible()) button->setFocus(Qt::ShortcutFocusReason);
            return true;
        }
        auto *key = static_cast<QKeyEvent *>(e);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (mods != Qt::NoModifier) return false;
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // The dialog's own Enter: its default button.
            QCoreApplication::sendEvent(dialog_, key);
            return true;
        case Qt::Key_Up:
        case Qt::Key_Left:
        case Qt::Key_Down:
        case Qt::Key_Right: {
            const auto at = std::find(options_.begin(), options_.end(), button);
            if (at == options_.end()) return false;
            const int step = key->key() == Qt::Key_Up || key->key() == Qt::Key_Left ? -1 : 1;
            const int n = int(options_.size());
            QRadioButton *next = options_[(int(at - options_.begin()) + step + n) % n];
            next->click();
            next->setFocus(Qt::TabFocusReason);
            return true;
        }
        default:
            return false;
        }
    }

  private:
    QDialog *dialog_;
    std::array<QRadioButton *, 6> options_;
};
} // namespace

void frmProperties::describeControls() {
    txtSample->setAccessibleName(QStringLiteral("Sample"));
    txtHour->setAccessibleName(QStringLiteral("Alarm hour"));
    txtMin->setAccessibleName(QStringLiteral("Alarm minute"));

    for (int i = 0; i < int(picPanels.size()); ++i)
        setAccessibleRole(picPanels[i], QAccessible::Grouping);
    picPanels[0]->setAccessibleName(spokenCaption(Tabs->bar()->tabText(0)));
    picPanels[2]->setAccessibleName(spokenCaption(Tabs->bar()->tabText(2)));
    setAccessibleLabelFor(lblSize, picPanels[1]);
    describeTabs(Tabs->bar());
    // Back from the sound or colour dialog, a reader hears where the focus is again.
    tellFocusOnActivation(window);

    // Only the selected option is in the Tab chain; the arrow keys move among all six.
    auto tabToSelected = [this] {
        for (QRadioButton *option : optNoteSize)
            option->setFocusPolicy(option->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    };
    QObject::connect(optNoteSizeGroup, &QButtonGroup::idToggled, window, tabToSelected);
    tabToSelected();

    auto *keys = new ButtonKeys(window, optNoteSize);
    for (QRadioButton *option : optNoteSize)
        option->installEventFilter(keys);
    for (QCheckBox *box : {chkOnTop, chkAlarm, chkWave})
        box->installEventFilter(keys);
}
