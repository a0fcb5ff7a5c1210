/*
 * Gives widgets the role, label relation or link behaviour that the program chooses for them, as
 * screen readers see it. The choice is recorded on the widget, as a property or a child object,
 * and the widget's interface is dropped; when the toolkit next needs one, programInterfaces reads
 * the record and picks the matching class. Dropping is needed because the toolkit caches
 * interfaces: one made earlier would keep its old role. Other functions here send events of their
 * own, to tell a reader of focus and messages.
 */
#include "platform/a11y/Accessibility.h"

#include "platform/a11y/AccessibleInterfaces.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTimer>

namespace {
const char *const kRoleProperty = "stikoraAccessibleRole";
const char *const kLabelForProperty = "stikoraAccessibleLabelFor";

QWidget *labelTarget(const QObject *label) {
    return qvariant_cast<QWidget *>(label->property(kLabelForProperty));
}

// The labels among `widget`'s children and siblings that label it.
QList<QLabel *> labelsOf(const QWidget *widget) {
    QList<QLabel *> found;
    // A label further away in the window is not found here, although its own LabelFor interface
    // still reports the target.
    QList<QObject *> near = widget->children();
    if (widget->parentWidget()) near += widget->parentWidget()->children();
    for (QObject *o : near)
        if (auto *label = qobject_cast<QLabel *>(o); label && labelTarget(label) == widget)
            found.append(label);
    return found;
}

// A plain widget with the role the program gave it; a window is named by its title, a group by
// the label that labels it. Its popup menus are among its children (the toolkit counts no
// window among a widget's children, and a reader drops an object that its parent disowns).
class RoleWidget : public QAccessibleWidget {
  public:
    RoleWidget(QWidget *w, QAccessible::Role role) : QAccessibleWidget(w, role) {}

    // Popup menus are numbered after the toolkit's children. With 3 children and 2 menus the count
    // is 5, child(3) is the first menu and child(5) is null. child and indexOfChild must keep the
    // same order, or a reader gets lost between parent and child.
    int childCount() const override {
        return QAccessibleWidget::childCount() + int(popups().size());
    }
    QAccessibleInterface *child(int index) const override {
        const int own = QAccessibleWidget::childCount();
        if (index < own) return QAccessibleWidget::child(index);
        const QList<QMenu *> menus = popups();
        return index - own < menus.size()
                   ? QAccessible::queryAccessibleInterface(menus[index - own])
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override {
        if (child)
            if (const qsizetype k = popups().indexOf(qobject_cast<QMenu *>(child->object()));
                k >= 0)
                return QAccessibleWidget::childCount() + int(k);
        return QAccessibleWidget::indexOfChild(child);
    }

    QString text(QAccessible::Text t) const override {
        QString s = QAccessibleWidget::text(t);
        // A name the toolkit already finds wins; the label's caption only fills an empty one.
        if (t == QAccessible::Name && s.isEmpty())
            for (const QLabel *label : labelsOf(widget()))
                s = spokenCaption(label->text());
        return s;
    }

    QList<QPair<QAccessibleInterface *, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override {
        auto rels = QAccessibleWidget::relations(match);
        if (match & QAccessible::Label)
            for (QLabel *label : labelsOf(widget()))
                rels.append({QAccessible::queryAccessibleInterface(label), QAccessible::Label});
        return rels;
    }

  private:
    // Looked up on every call, so a menu added or deleted later needs no bookkeeping.
    QList<QMenu *> popups() const {
        return widget()->findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly);
    }
};

// A label that labels a widget other than its buddy.
class LabelFor : public QAccessibleWidget {
  public:
    explicit LabelFor(QLabel *label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return spokenCaption(static_cast<QLabel *>(widget())->text());
        return QAccessibleWidget::text(t);
    }

    QList<QPair<QAccessibleInterface *, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override {
        QList<QPair<QAccessibleInterface *, QAccessible::Relation>> rels;
        if (match & QAccessible::Labelled)
            if (QWidget *target = labelTarget(widget()))
                rels.append({QAccessible::queryAccessibleInterface(target), QAccessible::Labelled});
        return rels;
    }
};

// Keys and focus of a link label; it holds what activating the link runs.
class LinkKeys : public QObject {
  public:
    // Being a child of the label, the object is deleted with it, and its object name lets of()
    // find it. Its presence is what marks a label as a link for programInterfaces.
    LinkKeys(QLabel *label, std::function<void()> activate)
        : QObject(label), activate_(std::move(activate)) {
        setObjectName(QLatin1String(kName));
    }
    void activate() const { activate_(); }
    static constexpr const char *kName = "stikoraLinkKeys";
    static const LinkKeys *of(const QObject *label) {
        // The class has no Q_OBJECT macro, so qobject_cast cannot be used here.
        return dynamic_cast<const LinkKeys *>(
            label->findChild<QObject *>(QLatin1String(kName), Qt::FindDirectChildrenOnly));
    }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // A QWidget, not a QLabel: focus-out also comes while ~QWidget runs, when the label part is
        // gone.
        auto *label = static_cast<QWidget *>(watched);
        switch (event->type()) {
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                activate();
                // The key stops here, so Enter on the link does not also press the dialog's
                // default button.
                return true;
            }
            break;
        }
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            // The frame is drawn only with focus, so gaining or losing it needs a repaint.
            label->update();
            break;
        case QEvent::Paint:
            if (label->hasFocus()) {
                // The label paints itself first, then the focus frame goes round its text.
                label->removeEventFilter(this);
                // With the filter still installed, this event would come straight back here
                // without end.
                QCoreApplication::sendEvent(label, event);
                label->installEventFilter(this);
                QPainter p(label);
                QStyleOptionFocusRect opt;
                opt.initFrom(label);
                label->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &opt, &p, label);
                // The label has painted already; passing the event on would paint it again over
                // the frame.
                return true;
            }
            break;
        default:
            break;
        }
        return false;
    }

  private:
    std::function<void()> activate_;
};

class LinkLabel : public QAccessibleWidget {
  public:
    explicit LinkLabel(QLabel *label) : QAccessibleWidget(label, QAccessible::Link) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<QLabel *>(widget())->text();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.linked = true;
        s.traversed = false;
        return s;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }
    void doAction(const QString &name) override {
        if (name != pressAction()) return;
        if (const LinkKeys *keys = LinkKeys::of(widget())) keys->activate();
    }
};

// The toolkit asks with each class name from the object's own class up through its bases, so a
// subclass of QTabBar is reached under its base's name. A role set by the program goes first, even
// for a link label; a link goes before a label relation. Null passes the question on to the other
// factories.
QAccessibleInterface *programInterfaces(const QString &className, QObject *object) {
    if (auto *w = qobject_cast<QWidget *>(object)) {
        const QVariant role = w->property(kRoleProperty);
        if (role.isValid()) return new RoleWidget(w, QAccessible::Role(role.toInt()));
        if (auto *label = qobject_cast<QLabel *>(w)) {
            if (LinkKeys::of(label)) return new LinkLabel(label);
            if (labelTarget(label)) return new LabelFor(label);
        }
    }
    if (className == QLatin1String("QTabBar")) return tabBarInterface(object);
    if (className == QLatin1String("QAction")) return menuItemInterface(object);
    if (className == QLatin1String("QMenu")) return menuInterface(object);
    return nullptr;
}
} // namespace

// An interface the toolkit made before the program's choice was known is dropped.
void forgetInterface(QObject *object) {
    // The query makes an interface if there is none yet; either way the next query after this
    // builds a fresh one.
    if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

void installAccessibleInterfaces() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    // Factories installed later are asked first: these come before the toolkit's own.
    QAccessible::installFactory(programInterfaces);
}

void setAccessibleRole(QWidget *widget, QAccessible::Role role) {
    installAccessibleInterfaces();
    widget->setProperty(kRoleProperty, int(role));
    forgetInterface(widget);
}

void setAccessibleLabelFor(QLabel *label, QWidget *target) {
    installAccessibleInterfaces();
    label->setProperty(kLabelForProperty, QVariant::fromValue(target));
    forgetInterface(label);
}

void makeAccessibleLink(QLabel *label, std::function<void()> activate) {
    installAccessibleInterfaces();
    label->installEventFilter(new LinkKeys(label, std::move(activate)));
    // Tab reaches the link; a click opens it without taking the focus, so that Enter still
    // presses the dialog's default button.
    label->setFocusPolicy(Qt::TabFocus);
    forgetInterface(label);
}

namespace {
class FocusOnActivation : public QObject {
  public:
    explicit FocusOnActivation(QWidget *window) : QObject(window) {
        window->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // Put off until the event loop runs again, so that focus changes made during the
        // activation are over; the window may be inactive by then, hence the check. With this
        // object as context, the call is dropped if the window is destroyed first.
        if (event->type() == QEvent::WindowActivate)
            QTimer::singleShot(0, this, [window = static_cast<QWidget *>(watched)] {
                QWidget *focus = window->focusWidget();
                if (!focus || !window->isActiveWindow()) return;
                QAccessibleEvent told(focus, QAccessible::Focus);
                QAccessible::updateAccessibility(&told);
            });
        return false;
    }
};
} // namespace

void tellFocusOnActivation(QWidget *window) {
    // The window owns the object. Each call adds another, which would report the focus once more,
    // so one call per window is enough.
    new FocusOnActivation(window);
}

void announce(QWidget &window, const QString &message) {
    installAccessibleInterfaces();
    const QString name = QStringLiteral("stikoraAnnouncement");
    // One hidden widget per window is reused, so repeated messages replace its name rather than
    // pile up widgets.
    auto *notice = window.findChild<QWidget *>(name, Qt::FindDirectChildrenOnly);
    if (!notice) {
        // Never shown: a reader hears it, nobody sees it.
        notice = new QWidget(&window);
        notice->setObjectName(name);
        notice->hide();
        setAccessibleRole(notice, QAccessible::Notification);
    }
    // Set before the alert, so whoever asks for the name on that event gets the new message.
    notice->setAccessibleName(message);
    QAccessibleEvent alert(notice, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
    tellShown(notice);
}

// Puts the icon's meaning into words. Labels without a picture are passed over, and a box with no
// icon is left as it is.
void describeMessageIcon(QMessageBox &box) {
    QString kind;
    switch (box.icon()) {
    case QMessageBox::Critical:
        kind = QStringLiteral("Error");
        break;
    case QMessageBox::Warning:
        kind = QStringLiteral("Warning");
        break;
    case QMessageBox::Information:
        kind = QStringLiteral("Information");
        break;
    case QMessageBox::Question:
        kind = QStringLiteral("Question");
        break;
    default:
        return;
    }
    // The toolkit's message box shows its icon in a label of its own.
    for (QLabel *label : box.findChildren<QLabel *>())
        if (!label->pixmap().isNull()) {
            label->setAccessibleName(kind);
            label->setAccessibleDescription(kind);
        }
    box.setAccessibleDescription(kind);
}

// Turns a caption as shown into one to be spoken: the part from the first tab on is cut off and
// mnemonic marks go, so "&Open\tCtrl+O" gives "Open".
QString spokenCaption(const QString &caption) {
    // Without a tab indexOf gives -1, and left(-1) returns the whole string.
    QString s = caption.left(caption.indexOf(u'\t'));
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'&') {
            // A doubled ampersand stands for a real one and both are consumed: "Save && Exit"
            // gives "Save & Exit". A single one is skipped and the next character kept; one at the
            // very end vanishes.
            if (i + 1 < s.size() && s[i + 1] == u'&') out += u'&';
            ++i;
            if (i < s.size() && s[i] != u'&') out += s[i];
            continue;
        }
        out += s[i];
    }
    return out;
}
