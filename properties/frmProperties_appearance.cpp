// The Appearance panel: the sample holds the note colour and the selection's text format
// waiting for Apply.
#include "properties/frmProperties.h"

#include "note/frmMain.h"
#include "properties/SampleText.h"

#include <QPushButton>

void frmProperties::loadSample() {
    const RichTextBox &rtb = *note_->rtbBody;
    txtSample->setBackColor(rtb.BackColor());
    // A null (mixed) or zero value keeps the sample's default: black text shows as the
    // window-text colour, a mixed font keeps the dialog's font.
    if (const auto c = rtb.SelColor(); c && *c != 0) txtSample->setForeColor(*c);
    if (const auto b = rtb.SelBold(); b && *b) txtSample->setFontBold(true);
    if (const auto i = rtb.SelItalic(); i && *i) txtSample->setFontItalic(true);
    if (const auto n = rtb.SelFontName(); n && !n->isEmpty()) txtSample->setFontName(*n);
    if (const auto s = rtb.SelFontSize(); s && *s != 0) txtSample->setFontSize(*s);
    if (const auto s = rtb.SelStrikeThru(); s && *s) txtSample->setFontStrikethru(true);
    if (const auto u = rtb.SelUnderline(); u && *u) txtSample->setFontUnderline(true);
}

void frmProperties::cmdBackColour_Click() {
    // Flags stay as the last dialog of this showing left them.
    CMD->Color = txtSample->BackColor();
    CMD->ShowColor();
    // A cancelled dialog leaves Color as seeded, so the sample keeps its colour.
    txtSample->setBackColor(CMD->Color);
    AppearanceChanged = true;
    cmdApply->setEnabled(true);
}

void frmProperties::cmdForeColour_Click() {
    CMD->Color = txtSample->ForeColor();
    CMD->FontBold = txtSample->FontBold();
    CMD->FontItalic = txtSample->FontItalic();
    CMD->FontName = txtSample->FontName();
    CMD->FontSize = txtSample->FontSize();
    CMD->FontStrikethru = txtSample->FontStrikethru();
    CMD->FontUnderline = txtSample->FontUnderline();
    CMD->Flags = 257; // screen fonts, with the effects: strikeout, underline and colour
    CMD->ShowFont();
    txtSample->setForeColor(CMD->Color);
    txtSample->setFontBold(CMD->FontBold);
    txtSample->setFontItalic(CMD->FontItalic);
    txtSample->setFontName(CMD->FontName);
    txtSample->setFontSize(CMD->FontSize);
    txtSample->setFontStrikethru(CMD->FontStrikethru);
    txtSample->setFontUnderline(CMD->FontUnderline);
    AppearanceChanged = true;
    cmdApply->setEnabled(true);
}

void frmProperties::applyAppearance() {
    RichTextBox &rtb = *note_->rtbBody;
    rtb.setBackColor(txtSample->BackColor());
    rtb.setSelColor(txtSample->ForeColor());
    rtb.setSelBold(txtSample->FontBold());
    rtb.setSelItalic(txtSample->FontItalic());
    // A selection of mixed fonts or sizes keeps them.
    if (const auto n = rtb.SelFontName(); n && !n->isEmpty())
        rtb.setSelFontName(txtSample->FontName());
    if (const auto s = rtb.SelFontSize(); s && *s != 0) rtb.setSelFontSize(txtSample->FontSize());
    rtb.setSelStrikeThru(txtSample->FontStrikethru());
    rtb.setSelUnderline(txtSample->FontUnderline());
}
