#pragma once
// What a screen reader is told of the program's windows and controls beyond what the toolkit
// tells of itself: a role of the program's choosing, a label that names a group, links that
// take the focus, the selected tab, menu items named by their captions alone.
#include <QAccessible>
#include <functional>

class QLabel;
class QMenu;
class QMessageBox;
class QTabBar;
class QTextEdit;
class QWidget;

// Before the QApplication: with no session bus, the bridge to the desktop's accessibility bus
// is made without one, so that no bus is started for it.
void prepareAccessibilityBridge();
// After it: the toolkit registers a program with the accessibility bus only when the desktop's
// status says on as the program starts; a note reopened at logon before the screen reader, or
// started while it was off, would never be heard. From the first paint on, the note follows
// the status and registers once it turns on. NO_AT_BRIDGE=1 (the desktop's usual switch
// against the bridge) leaves it to the toolkit.
void startAccessibilityBridge();

// While it lives, the format of `editor`'s selection changes (bold, a font, a colour): a reader
// is told that the text's attributes changed, not that the text was deleted and inserted again.
class TextFormatChange {
  public:
    explicit TextFormatChange(QTextEdit *editor);
    ~TextFormatChange();
    TextFormatChange(const TextFormatChange &) = delete;
    TextFormatChange &operator=(const TextFormatChange &) = delete;

  private:
    QTextEdit *editor_ = nullptr;
};

// After the QApplication: the program's own accessible interfaces. Running it again does
// nothing.
void installAccessibleInterfaces();

// The role that `widget` shows a reader instead of the toolkit's ("frame" for the note window,
// "panel" for a group of controls). For widgets without an accessible interface of their own.
void setAccessibleRole(QWidget *widget, QAccessible::Role role);

// `label` labels `target` for a reader, whatever its buddy (the control its access key moves
// the focus to). A target without a name of its own takes the label's text.
void setAccessibleLabelFor(QLabel *label, QWidget *target);

// The tabs of `bar` say which one is selected, and the focus that comes to the bar is heard
// on the selected tab.
void describeTabs(QTabBar *bar);

// Makes `label` a link: it takes the focus by Tab and shows it, Enter or Space runs `activate`,
// and a reader finds a link with a press action that runs it. The mouse stays the caller's.
void makeAccessibleLink(QLabel *label, std::function<void()> activate);

// Each time `window` becomes active, a reader is told again where its focus is: the toolkit
// tells the focus as the window shows, which a reader may drop when the window manager
// activates the window only after it.
void tellFocusOnActivation(QWidget *window);

// A reader hears `menu` when it opens, before any of its items is chosen.
void announceWhenOpened(QMenu *menu);

// Tells a reader `message` (an alarm going off) as a notification of `window`, whatever has the
// focus: an object of the window that a reader finds as a notification appearing.
void announce(QWidget &window, const QString &message);

// Describes the icon of a message box by the kind of message ("Error", "Warning", ...).
void describeMessageIcon(QMessageBox &box);

// A caption as a reader says it: without its mnemonic marker ("Si&ze:" reads "Size:", "&&"
// reads "&") and without the shortcut text after a tab.
QString spokenCaption(const QString &caption);
