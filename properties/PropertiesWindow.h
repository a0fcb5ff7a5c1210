#pragma once
// The window of the Properties dialog: a fixed-size modal dialog on which no key closes the
// dialog but Enter (its default button). Reports the focus arriving at watched fields.
#include <QDialog>
#include <functional>

class PropertiesWindow : public QDialog {
  public:
    explicit PropertiesWindow(QWidget *parent);
    // Calls `gotFocus` whenever `field` receives the keyboard focus.
    void watchFocus(QWidget *field, std::function<void()> gotFocus);

  protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

  private:
    std::vector<std::pair<QObject *, std::function<void()>>> focusWatches_;
};
