// A menu item for a reader: named by its caption without the mnemonic marker and without the
// shortcut text, which is its key binding instead, in the form readers take from every desktop
// program ("n;;<Control>n": the access key, the path to the item, the shortcut); a submenu's item
// says it has a popup, a checkable item is checkable, checked or not. On the accessibility bus they
// are a "menu" and a "check menu item" (AccessibleRoles_atspi.cpp).
#include "platform/a11y/Accessibility.h"
#include "platform/a11y/AccessibleInterfaces.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QEvent>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>
#include <QStyle>
#include <QTimer>

namespace {
// A shortcut as readers parse one ("<Control>n", "<Shift><Control>s", "Delete"); empty when the
// text names no key.
QString readerShortcut(const QString &text) {
    const QKeySequence sequence = QKeySequence::fromString(text, QKeySequence::PortableText);
    if (sequence.isEmpty()) return {};
    const QKeyCombination combination = sequence[0];
    const Qt::KeyboardModifiers mods = combination.keyboardModifiers();
    QString out;
    if (mods & Qt::ShiftModifier) out += QLatin1String("<Shift>");
    if (mods & Qt::ControlModifier) out += QLatin1String("<Control>");
    if (mods & Qt::AltModifier) out += QLatin1String("<Alt>");
    if (mods & Qt::MetaModifier) out += QLatin1String("<Super>");
    const Qt::Key key = combination.key();
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return out + QChar(key).toLower();
    switch (key) {
    case Qt::Key_Delete:
        return out + QLatin1String("Delete");
    case Qt::Key_Insert:
        return out + QLatin1String("Insert");
    case Qt::Key_Escape:
        return out + QLatin1String("Escape");
    default:
        return out + QKeySequence(key).toString(QKeySequence::PortableText);
    }
}

// The access key of a caption, the letter after its single "&"; empty without one.
QString accessKey(const QString &caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&') continue;
        if (caption[i + 1] == u'&') {
            ++i;
            continue;
        }
        return caption[i + 1].toLower();
    }
    return {};
}

class MenuItem : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    MenuItem(QMenu *owner, QAction *action) : owner_(owner), action_(action) {}

    bool isValid() const override { return owner_ && action_; }
    QObject *object() const override { return action_; }
    QWindow *window() const override { return owner_ ? owner_->windowHandle() : nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override {
        return QAccessible::queryAccessibleInterface(owner_.data());
    }
    QAccessibleInterface *child(int index) const override {
        return index == 0 && submenu() ? QAccessible::queryAccessibleInterface(submenu()) : nullptr;
    }
    int childCount() const override { return submenu() ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface *child) const override {
        return child && submenu() && child->object() == submenu() ? 0 : -1;
    }
    QString text(QAccessible::Text t) const override {
        if (!isValid()) return {};
        const QString caption = action_->text();
        switch (t) {
        case QAccessible::Name:
            return spokenCaption(caption);
        case QAccessible::Accelerator: {
            const qsizetype tab = caption.indexOf(u'\t');
            return tab < 0 ? QString() : caption.mid(tab + 1);
        }
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override {
        if (!isValid()) return {};
        const QRect r = owner_->actionGeometry(action_);
        return {owner_->mapToGlobal(r.topLeft()), r.size()};
    }
    QAccessible::Role role() const override {
        if (!action_) return QAccessible::MenuItem;
        if (action_->isSeparator()) return QAccessible::Separator;
        // The toolkit has no role of a checkable menu item, and a menu item's check mark alone
        // is heard only while it is set: a check box is heard checked or not, where the
        // note's own "check menu item" is not given (menuItemKind).
        if (action_->isCheckable()) return QAccessible::CheckBox;
        return QAccessible::MenuItem;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) return s;
        s.invisible = !owner_->isVisible() || !action_->isVisible();
        s.focused = owner_->activeAction() == action_;
        s.disabled = action_->isSeparator() || !action_->isEnabled();
        s.checkable = action_->isCheckable();
        s.checked = action_->isChecked();
        s.hasPopup = submenu() != nullptr;
        s.hotTracked = owner_->style()->styleHint(QStyle::SH_Menu_MouseTracking);
        return s;
    }
    void *interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this)
                                                 : nullptr;
    }
    QStringList actionNames() const override {
        if (!isValid() || action_->isSeparator() || !action_->isEnabled()) return {};
        if (submenu()) return {showMenuAction()};
        if (action_->isCheckable()) return {toggleAction()};
        return {pressAction()};
    }
    QStringList keyBindingsForAction(const QString &) const override {
        if (!isValid()) return {};
        const QString caption = action_->text();
        const QString shortcut = readerShortcut(text(QAccessible::Accelerator));
        const QString key = accessKey(caption.left(caption.indexOf(u'\t')));
        if (shortcut.isEmpty() && key.isEmpty()) return {};
        return {key + QLatin1String(";;") + shortcut};
    }
    void doAction(const QString &name) override {
        if (!actionNames().contains(name)) return;
        if (submenu())
            owner_->setActiveAction(action_);
        else
            action_->trigger();
    }

  private:
    QMenu *submenu() const { return action_ ? action_->menu<QMenu *>() : nullptr; }

    QPointer<QMenu> owner_;
    QPointer<QAction> action_;
};

// A popup menu whose items are the interfaces above, whatever their roles (the toolkit's own
// menu finds only its menu items and separators among its children).
class Menu : public QAccessibleWidget {
  public:
    explicit Menu(QMenu *menu) : QAccessibleWidget(menu, QAccessible::PopupMenu) {}

    QMenu *menu() const { return static_cast<QMenu *>(object()); }
    int childCount() const override { return int(menu()->actions().size()); }
    QAccessibleInterface *child(int index) const override {
        const QList<QAction *> actions = menu()->actions();
        return index >= 0 && index < actions.size()
                   ? QAccessible::queryAccessibleInterface(actions[index])
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override {
        return child ? int(menu()->actions().indexOf(qobject_cast<QAction *>(child->object())))
                     : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override {
        QAction *action = menu()->actionAt(menu()->mapFromGlobal(QPoint(x, y)));
        return action ? QAccessible::queryAccessibleInterface(action) : nullptr;
    }
    QAccessibleInterface *focusChild() const override {
        QAction *active = menu()->activeAction();
        return active ? QAccessible::queryAccessibleInterface(active) : nullptr;
    }
    // A submenu's parent is its item in the menu above it; a popup menu's, the widget that owns
    // it (the toolkit gives a window the application, which counts no popup among its children).
    QAccessibleInterface *parent() const override {
        for (QObject *o : menu()->menuAction()->associatedObjects())
            if (auto *above = qobject_cast<QMenu *>(o); above && above != menu())
                return QAccessible::queryAccessibleInterface(menu()->menuAction());
        if (QWidget *owner = menu()->parentWidget())
            return QAccessible::queryAccessibleInterface(owner);
        return QAccessibleWidget::parent();
    }
    QString text(QAccessible::Text t) const override {
        QString s = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && s.isEmpty()) s = spokenCaption(menu()->title());
        return s;
    }
};
} // namespace

namespace {
// The toolkit tells a reader of a popup menu only once an item is active; a menu opened from
// the keyboard has none yet. Its opening is told as the focus coming to the menu, once the
// note window has told a reader that it is active again (the toolkit says so as the popup
// takes the keyboard), so that the menu is what the reader says last.
class OpenedMenu : public QObject {
  public:
    explicit OpenedMenu(QMenu *menu) : QObject(menu) { menu->installEventFilter(this); }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Show)
            QTimer::singleShot(100, this, [menu = static_cast<QMenu *>(watched)] {
                if (!menu->isVisible() || menu->activeAction()) return;
                QAccessibleEvent focus(menu, QAccessible::Focus);
                QAccessible::updateAccessibility(&focus);
            });
        return false;
    }
};
} // namespace

void announceWhenOpened(QMenu *menu) {
    installAccessibleInterfaces();
    new OpenedMenu(menu);
}

QAccessibleInterface *menuInterface(QObject *menu) {
    return new Menu(static_cast<QMenu *>(menu));
}

MenuItemKind menuItemKind(QAccessibleInterface *iface) {
    auto *item = dynamic_cast<MenuItem *>(iface);
    if (!item || !item->isValid()) return MenuItemKind::Plain;
    auto *action = static_cast<QAction *>(item->object());
    if (action->menu<QMenu *>()) return MenuItemKind::Submenu;
    return action->isCheckable() ? MenuItemKind::Checkable : MenuItemKind::Plain;
}

QAccessibleInterface *menuItemInterface(QObject *object) {
    auto *action = static_cast<QAction *>(object);
    for (QObject *o : action->associatedObjects())
        if (auto *menu = qobject_cast<QMenu *>(o); menu && menu->actions().contains(action))
            return new MenuItem(menu, action);
    return nullptr;
}
