#pragma once
// A tab strip: a row of tabs over a framed area on which the caller lays its own panels.
// Tabs count from 1. Click is raised when a tab is selected, by the user or the program,
// and when the user clicks the tab that is selected already. Ctrl+Tab and Ctrl+Page Down
// (with Shift, or Ctrl+Page Up, backwards) step through the tabs from any control of the
// window, as in every tabbed dialog.
#include <QWidget>

class QTabBar;

class TabStrip : public QWidget {
    Q_OBJECT
  public:
    explicit TabStrip(QWidget *parent = nullptr);

    void addTab(const QString &caption);
    int SelectedIndex() const;
    void setSelectedIndex(int index);
    QTabBar *bar() const { return bar_; }

  signals:
    void Click();

  protected:
    bool eventFilter(QObject *watched, QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

  private:
    QTabBar *bar_;
};
