// A tab bar for a reader: a page tab list whose tabs are selectable, the current one selected
// (and focused while the bar has the focus), each with a press action that selects it.
#include "platform/a11y/Accessibility.h"
#include "platform/a11y/AccessibleInterfaces.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QTabBar>

namespace {
// Stands for a position in the bar, not for a certain tab: it keeps only the index and asks the
// bar anew at each call, so after a move or removal it describes whatever has that index now.
class Tab : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    Tab(QTabBar *bar, int index) : bar_(bar), index_(index) {}

    // False once the bar is destroyed, which clears the QPointer, or when the tabs have shrunk:
    // index 2 is invalid in a bar of 2. TabBar::child() turns negative indexes away beforehand.
    bool isValid() const override { return bar_ && index_ < bar_->count(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return bar_ ? bar_->window()->windowHandle() : nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override {
        return QAccessible::queryAccessibleInterface(bar_.data());
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && isValid() ? spokenCaption(bar_->tabText(index_))
                                                   : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override {
        if (!isValid()) return {};
        const QRect r = bar_->tabRect(index_);
        return {bar_->mapToGlobal(r.topLeft()), r.size()};
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) return s;
        s.focusable = true;
        s.selectable = true;
        s.selected = bar_->currentIndex() == index_;
        // The keyboard focus belongs to the bar widget, so the selected tab reports it on the
        // bar's behalf.
        s.focused = s.selected && bar_->hasFocus();
        s.invisible = !bar_->isVisible() || !bar_->isTabVisible(index_);
        s.disabled = !bar_->isEnabled() || !bar_->isTabEnabled(index_);
        return s;
    }
    void *interface_cast(QAccessible::InterfaceType t) override {
        // The cast matters: the action interface is a second base, at another address than the
        // first, and a void pointer carries no type to correct it by.
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this)
                                                 : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }
    void doAction(const QString &name) override {
        if (name == pressAction() && isValid()) bar_->setCurrentIndex(index_);
    }

  private:
    QPointer<QTabBar> bar_;
    int index_;
};

// The focus that comes to the bar goes on to its selected tab, as the arrow keys' does.
class FocusToTab : public QObject {
  public:
    explicit FocusToTab(QTabBar *bar) : QObject(bar) {
        setObjectName(QLatin1String(kName));
        bar->installEventFilter(this);
    }
    static constexpr const char *kName = "stikoraFocusToTab";
    // The class has no Q_OBJECT, so findChild() cannot look for its type; the child is found by
    // name and the dynamic_cast confirms what it is.
    static bool on(const QObject *bar) {
        return dynamic_cast<const FocusToTab *>(
            bar->findChild<QObject *>(QLatin1String(kName), Qt::FindDirectChildrenOnly));
    }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // After the toolkit has told of the bar's own focus, which follows the focus event.
        if (event->type() == QEvent::FocusIn)
            QMetaObject::invokeMethod(
                this,
                [bar = static_cast<QTabBar *>(watched)] {
                    // The call was queued, so by now the focus may have moved on or the last tab
                    // gone, which makes currentIndex() -1.
                    if (!bar->hasFocus() || bar->currentIndex() < 0) return;
                    QAccessibleEvent focus(bar, QAccessible::Focus);
                    focus.setChild(bar->currentIndex());
                    QAccessible::updateAccessibility(&focus);
                },
                Qt::QueuedConnection);
        return false;
    }
};

class TabBar : public QAccessibleWidget {
  public:
    explicit TabBar(QTabBar *bar) : QAccessibleWidget(bar, QAccessible::PageTabList) {}
    ~TabBar() override {
        // Registering handed the tabs to Qt's cache, which would otherwise keep them after the
        // bar's interface is gone.
        for (QAccessible::Id id : std::as_const(tabs_))
            QAccessible::deleteAccessibleInterface(id);
    }

    QTabBar *bar() const { return static_cast<QTabBar *>(object()); }
    int childCount() const override { return bar()->count(); }
    QAccessibleInterface *child(int index) const override {
        if (index < 0 || index >= bar()->count()) return nullptr;
        // An index keeps its object and id once made, so a reader meets the same one on each visit
        // and indexOfChild() can match it by pointer.
        if (const auto it = tabs_.constFind(index); it != tabs_.constEnd())
            return QAccessible::accessibleInterface(*it);
        auto *tab = new Tab(bar(), index);
        tabs_.insert(index, QAccessible::registerAccessibleInterface(tab));
        return tab;
    }
    int indexOfChild(const QAccessibleInterface *child) const override {
        for (auto it = tabs_.cbegin(); it != tabs_.cend(); ++it)
            if (QAccessible::accessibleInterface(*it) == child) return it.key();
        return -1;
    }
    QAccessibleInterface *focusChild() const override {
        return bar()->hasFocus() ? child(bar()->currentIndex()) : nullptr;
    }
    QAccessibleInterface *childAt(int x, int y) const override {
        // The point comes in screen coordinates, while tabAt() wants the bar's own and gives -1
        // where there is no tab.
        const QPoint p = bar()->mapFromGlobal(QPoint(x, y));
        const int index = bar()->tabAt(p);
        return index >= 0 ? child(index) : nullptr;
    }

  private:
    mutable QHash<int, QAccessible::Id> tabs_;
};
} // namespace

QAccessibleInterface *tabBarInterface(QObject *tabBar) {
    // Only a bar that went through describeTabs() carries the filter; that function takes nothing
    // but a QTabBar, which the static_cast relies on.
    return FocusToTab::on(tabBar) ? new TabBar(static_cast<QTabBar *>(tabBar)) : nullptr;
}

void describeTabs(QTabBar *bar) {
    installAccessibleInterfaces();
    // Comes before forgetInterface(), because tabBarInterface() answers only for a bar that has
    // the filter. The bar owns it. Call this once for a bar: a second filter would send the focus
    // event twice.
    new FocusToTab(bar);
    forgetInterface(bar);
}
