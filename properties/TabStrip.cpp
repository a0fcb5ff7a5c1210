/*
 * Puts a tab bar on a widget that draws the frame below it and holds no pages: the caller listens
 * to Click and reads SelectedIndex to see which panel to show. Mouse, program and the keys caught
 * by the window's event filter change the bar's current tab, and its currentChanged passes that on
 * as Click.
 */
#include "properties/TabStrip.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

TabStrip::TabStrip(QWidget *parent) : QWidget(parent), bar_(new QTabBar(this)) {
    bar_->setDrawBase(false);
    bar_->setExpanding(false);
    setFocusProxy(bar_);
    setFocusPolicy(bar_->focusPolicy());
    connect(bar_, &QTabBar::currentChanged, this, [this](int) { emit Click(); });
    // A press on the selected tab changes nothing in the bar, but is a click all the same.
    connect(bar_, &QTabBar::tabBarClicked, this, [this](int index) {
        // The bar raises tabBarClicked before it moves its selection, so a press on another tab
        // fails this test and gives one Click, not two.
        if (index >= 0 && index == bar_->currentIndex()) emit Click();
    });
    // The keys come to the window when the control that has the focus leaves them.
    if (parent) parent->window()->installEventFilter(this);
}

bool TabStrip::eventFilter(QObject *watched, QEvent *e) {
    if (e->type() == QEvent::KeyPress && bar_->count() > 0) {
        const auto *key = static_cast<QKeyEvent *>(e);
        const bool ctrl = key->modifiers() & Qt::ControlModifier;
        const bool shift = key->modifiers() & Qt::ShiftModifier;
        int step = 0;
        if (ctrl && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab))
            step = shift || key->key() == Qt::Key_Backtab ? -1 : 1;
        else if (ctrl && key->key() == Qt::Key_PageDown)
            step = 1;
        else if (ctrl && key->key() == Qt::Key_PageUp)
            step = -1;
        if (step != 0) {
            const int n = bar_->count();
            // Adding n keeps the dividend from going negative: back from the first of 3 tabs is (0
            // - 1 + 3) % 3 = 2, the last.
            bar_->setCurrentIndex((bar_->currentIndex() + step + n) % n);
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void TabStrip::addTab(const QString &caption) {
    // The first tab added becomes current and would raise Click while the strip is still being
    // filled.
    const QSignalBlocker quiet(bar_);
    bar_->addTab(caption);
    bar_->resize(bar_->sizeHint().width(), bar_->sizeHint().height());
}

int TabStrip::SelectedIndex() const {
    return bar_->currentIndex() + 1;
}
void TabStrip::setSelectedIndex(int index) {
    bar_->setCurrentIndex(index - 1);
}

void TabStrip::resizeEvent(QResizeEvent *e) {
    QWidget::resizeEvent(e);
    bar_->move(0, 0);
}

void TabStrip::paintEvent(QPaintEvent *) {
    QStyleOptionTabWidgetFrame opt;
    opt.initFrom(this);
    opt.shape = bar_->shape();
    opt.tabBarSize = bar_->size();
    opt.tabBarRect = bar_->geometry();
    opt.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);
    // The frame reaches up under the bar by the style's overlap, so that the selected tab joins
    // it.
    opt.rect = rect().adjusted(0, bar_->height() - overlap, 0, 0);
    QPainter p(this);
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &opt, &p, this);
}
