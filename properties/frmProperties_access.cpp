// What a screen reader is told of the dialog. Buttons, boxes, options and tabs are named by
// their captions and the title field by its label, all by the toolkit; here the fields without
// a caption get names, each panel is a group named after its tab (the size options' group by
// the Size label, whose access key still goes to the tab strip), and Tab comes to the size
// option that is selected rather than to the first one.
#include "platform/a11y/Accessibility.h"
#include "properties/TabStrip.h"
#include "properties/frmProperties.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>

#include "properties/PropertiesWindow.h"
#include "properties/SampleText.h"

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

    // Only the selected option is in the Tab chain; the arrow keys move among all six.
    auto tabToSelected = [this] {
        for (QRadioButton *option : optNoteSize)
            option->setFocusPolicy(option->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    };
    QObject::connect(optNoteSizeGroup, &QButtonGroup::idToggled, window, tabToSelected);
    tabToSelected();
}
