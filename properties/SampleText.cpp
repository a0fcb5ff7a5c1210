/*
 * Shows a colour and font choice in a read-only line of text. The colours are kept as the raw
 * numbers given, so the getters return just what was set, and updateColours derives the palette
 * from both after each change. The font has no copy of its own: setters and getters work on the
 * widget's font.
 */
#include "properties/SampleText.h"

#include "platform/system/Colors.h"

SampleText::SampleText(QWidget *parent) : QLineEdit(parent), foreColor_(kWindowTextColour) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A preview: the focus and a selection, but no typing.
    setReadOnly(true);
    updateColours();
}

void SampleText::setBackColor(uint32_t color) {
    backColor_ = color;
    updateColours();
}

void SampleText::setForeColor(uint32_t color) {
    foreColor_ = color;
    updateColours();
}

void SampleText::updateColours() {
    QPalette p = palette();
    p.setColor(QPalette::Base, colorFromBgr(backColor_));
    p.setColor(QPalette::Text, colorOnNote(foreColor_));
    setPalette(p);
}

// font() gives only a read-only reference, so the change is made on a copy; setFont then puts it
// into effect, with the other attributes kept.
template <class Change> void SampleText::changeFont(Change change) {
    QFont f = font();
    change(f);
    setFont(f);
}

void SampleText::setFontBold(bool on) {
    changeFont([on](QFont &f) { f.setBold(on); });
}
void SampleText::setFontItalic(bool on) {
    changeFont([on](QFont &f) { f.setItalic(on); });
}
void SampleText::setFontName(const QString &name) {
    changeFont([&name](QFont &f) { f.setFamilies({name}); });
}
// A size of zero or less is ignored and the previous one stays, as QFont accepts only positive
// point sizes.
void SampleText::setFontSize(float points) {
    if (points > 0) changeFont([points](QFont &f) { f.setPointSizeF(points); });
}
void SampleText::setFontStrikethru(bool on) {
    changeFont([on](QFont &f) { f.setStrikeOut(on); });
}
void SampleText::setFontUnderline(bool on) {
    changeFont([on](QFont &f) { f.setUnderline(on); });
}
