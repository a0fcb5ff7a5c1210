#pragma once
// The editor's vertical scroll bar, which keeps a range that reaches the end of a very tall
// text. QTextEdit works its scroll range out as the laid-out height times 100 over the
// percentage laid out, in int: above 21,474,836 pixels (a million short paragraphs, a note
// of 100 MB) the product wraps round, the range turns negative and the bar goes away. The
// viewport then widens by the bar's width and the editor lays the whole text out again, at
// once (11 s for 100 MB), and the caret at the end can never be scrolled to. This bar takes
// such a range back up to the height that is laid out.
#include <QPointer>
#include <QScrollBar>

class QTextEdit;

class TallDocumentScrollBar : public QScrollBar {
  public:
    explicit TallDocumentScrollBar(QTextEdit &edit);

    // The range's maximum for `given`, the one the editor set: the height laid out less the
    // viewport's once the whole text is laid out, at least that while it is not, and `given`
    // itself where the layout cannot tell.
    int fittingMaximum(int given) const;

  protected:
    void sliderChange(SliderChange change) override;

  private:
    QPointer<QTextEdit> edit_;
    bool correcting_ = false;
};
