// Where the toolkit has no AT-SPI bridge, its accessibility follows the system by itself.
#include "platform/a11y/Accessibility.h"
#include "platform/a11y/AccessibleInterfaces.h"

void prepareAccessibilityBridge() {}
void startAccessibilityBridge() {}

TextFormatChange::TextFormatChange(QTextEdit *) {}
TextFormatChange::~TextFormatChange() = default;

void tellShown(QObject *) {}
