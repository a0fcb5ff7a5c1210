// Without a font configuration of the desktop: the toolkit's own fallback.
#include "platform/rtf/DisplayFamily.h"

#include <QFont>
#include <QFontInfo>

QString fallbackFamily(const QString &name, bool italic) {
    QFont font(name);
    font.setItalic(italic);
    return QFontInfo(font).family();
}
