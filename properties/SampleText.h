#pragma once
// The sample field of the Properties dialog: a text field whose colours and font are the
// appearance waiting for Apply. It shows what it holds.
#include <QLineEdit>
#include <cstdint>

class SampleText : public QLineEdit {
  public:
    explicit SampleText(QWidget *parent = nullptr);

    uint32_t BackColor() const { return backColor_; }
    uint32_t ForeColor() const { return foreColor_; }
    bool FontBold() const { return font().bold(); }
    bool FontItalic() const { return font().italic(); }
    QString FontName() const { return font().family(); }
    float FontSize() const { return float(font().pointSizeF()); }
    bool FontStrikethru() const { return font().strikeOut(); }
    bool FontUnderline() const { return font().underline(); }

    void setBackColor(uint32_t color);
    void setForeColor(uint32_t color);
    void setFontBold(bool on);
    void setFontItalic(bool on);
    void setFontName(const QString &name);
    void setFontSize(float points);
    void setFontStrikethru(bool on);
    void setFontUnderline(bool on);

  private:
    void updateColours();
    template <class Change> void changeFont(Change change);
    uint32_t backColor_ = 0xFFFF;
    uint32_t foreColor_;
};
