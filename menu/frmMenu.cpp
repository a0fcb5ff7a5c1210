#include "menu/frmMenu.h"

#include "note/frmMain.h"
#include "platform/AppInfo.h"
#include "platform/a11y/Accessibility.h"
#include "platform/system/Settings.h"
#include "platform/window/Activation.h"

#include <QAction>
#include <QMenu>
#include <QPoint>

namespace {
frmMenu *g_menu = nullptr;

const QString kSettingsApp = QString::fromLatin1(kCompanyName);
const QString kSettingsSection = QStringLiteral("Stikora");
const QString kHideKeysKey = QStringLiteral("HideKeys");

// The popup menu in display order: each entry's object name, caption and shortcut text (shown
// after a tab while hotkeys are shown), and the member of the form that keeps it. A submenu's
// entries follow it up to its End. The Edit items are mnuClipBoard, kept by their index.
struct MenuEntry {
    enum Kind { Item, Separator, Submenu, End } kind;
    const char *name = nullptr;
    const char *caption = nullptr;
    const char *shortcut = nullptr;
    QAction *frmMenu::*action = nullptr;
    QMenu *frmMenu::*submenu = nullptr;
};

constexpr MenuEntry item(const char *name, const char *caption, QAction *frmMenu::*action,
                         const char *shortcut = nullptr) {
    return {MenuEntry::Item, name, caption, shortcut, action};
}
constexpr MenuEntry separator(const char *name, QAction *frmMenu::*action) {
    return {MenuEntry::Separator, name, nullptr, nullptr, action};
}
constexpr MenuEntry submenu(const char *name, const char *caption, QMenu *frmMenu::*menu) {
    return {MenuEntry::Submenu, name, caption, nullptr, nullptr, menu};
}
constexpr MenuEntry end() {
    return {MenuEntry::End};
}
constexpr MenuEntry clipBoard(const char *caption, const char *shortcut) {
    return {MenuEntry::Item, "mnuClipBoard", caption, shortcut};
}
constexpr MenuEntry clipBoardSeparator() {
    return {MenuEntry::Separator, "mnuClipBoard"};
}

constexpr MenuEntry kMenu[] = {
    item("mnuProperties", "P&roperties...", &frmMenu::mnuProperties),
    separator("RSep1", &frmMenu::RSep1),
    submenu("mnuFile", "&Note", &frmMenu::mnuFile),
    item("mnuAnother", "A&nother", &frmMenu::mnuAnother, "Ctrl+N"),
    item("mnuNew", "Blan&k", &frmMenu::mnuNew, "Ctrl+K"),
    separator("mnuFileSep1", &frmMenu::mnuFileSep1),
    item("mnuLoad", "&Open...", &frmMenu::mnuLoad, "Ctrl+O"),
    item("mnuSave", "&Save As...", &frmMenu::mnuSave, "Ctrl+S"),
    item("mnuSaveText", "Save &Text...", &frmMenu::mnuSaveText, "Ctrl+T"),
    separator("mnuFileSep2", &frmMenu::mnuFileSep2),
    item("mnuHideKeys", "Hide &Hotkeys", &frmMenu::mnuHideKeys),
    end(),
    submenu("mnuEdit", "&Edit", &frmMenu::mnuEdit),
    clipBoard("&Undo", "Ctrl+Z"),
    clipBoardSeparator(),
    clipBoard("Cu&t", "Ctrl+X"),
    clipBoard("&Copy", "Ctrl+C"),
    clipBoard("&Paste", "Ctrl+V"),
    clipBoard("&Delete", "Del"),
    clipBoardSeparator(),
    clipBoard("Select &All", "Ctrl+A"),
    end(),
    submenu("mnuInsert", "&Insert", &frmMenu::mnuInsert),
    item("mnuDate", "&Date", &frmMenu::mnuDate),
    item("mnuTime", "&Time", &frmMenu::mnuTime),
    end(),
    submenu("mnuHelp", "&Help", &frmMenu::mnuHelp),
    item("mnuUsing", "&Using Stikora...", &frmMenu::mnuUsing),
    separator("HSep1", &frmMenu::HSep1),
    item("mnuAbout", "&About...", &frmMenu::mnuAbout),
    end(),
    separator("RSep2", &frmMenu::RSep2),
    item("mnuExit", "E&xit", &frmMenu::mnuExit),
};
} // namespace

QString hotkeyCaption(const char *base, const char *shortcut, bool showShortcut) {
    QString caption = QString::fromUtf8(base);
    if (showShortcut) caption += u'\t' + QString::fromUtf8(shortcut);
    return caption;
}

frmMenu::frmMenu(frmMain &note) : note_(note) {
    setObjectName(QStringLiteral("frmMenu"));
    setWindowTitle(QStringLiteral("Menu"));
    buildMenu();
    wireEvents();
}

frmMenu::~frmMenu() {
    if (g_menu == this) g_menu = nullptr;
}

void frmMenu::buildMenu() {
    mnuRoot = new QMenu(QStringLiteral("&Menu"), this);
    mnuRoot->setObjectName(QStringLiteral("mnuRoot"));
    announceWhenOpened(mnuRoot);
    setAccessibleRole(this, QAccessible::Client); // a reader finds the popup menu in this form

    std::vector<QMenu *> open{mnuRoot};
    int clipBoardIndex = 0;
    for (const MenuEntry &e : kMenu) {
        QMenu *menu = open.back();
        const QString name = QString::fromLatin1(e.name);
        QAction *a = nullptr;
        switch (e.kind) {
        case MenuEntry::Submenu: {
            QMenu *sub = menu->addMenu(QString::fromUtf8(e.caption));
            sub->setObjectName(name);
            sub->menuAction()->setObjectName(name);
            this->*e.submenu = sub;
            open.push_back(sub);
            continue;
        }
        case MenuEntry::End:
            open.pop_back();
            continue;
        case MenuEntry::Separator:
            a = menu->addSeparator();
            break;
        case MenuEntry::Item:
            a = menu->addAction(QString::fromUtf8(e.caption));
            break;
        }
        a->setObjectName(name);
        if (e.action) {
            this->*e.action = a;
        } else {
            a->setProperty("index", clipBoardIndex);
            mnuClipBoard[size_t(clipBoardIndex++)] = a;
        }
        if (e.shortcut) shortcutItems_.push_back({a, e.caption, e.shortcut});
    }

    mnuHideKeys->setCheckable(true);
    mnuHideKeys->setChecked(true);
    RSep2->setVisible(false);
    mnuExit->setVisible(false);
    for (const ShortcutItem &item : shortcutItems_)
        item.action->setText(hotkeyCaption(item.base, item.shortcut, true));
}

void frmMenu::wireEvents() {
    connect(mnuProperties, &QAction::triggered, this, &frmMenu::mnuProperties_Click);
    connect(mnuAnother, &QAction::triggered, this, &frmMenu::mnuAnother_Click);
    connect(mnuNew, &QAction::triggered, this, &frmMenu::mnuNew_Click);
    connect(mnuLoad, &QAction::triggered, this, &frmMenu::mnuLoad_Click);
    connect(mnuSave, &QAction::triggered, this, &frmMenu::mnuSave_Click);
    connect(mnuSaveText, &QAction::triggered, this, &frmMenu::mnuSaveText_Click);
    // A checkable QAction flips its own check mark before `triggered`; the handler does the
    // flipping itself (Form_Load relies on that), so Qt's flip is taken back first.
    connect(mnuHideKeys, &QAction::triggered, this, [this] {
        mnuHideKeys->setChecked(!mnuHideKeys->isChecked());
        mnuHideKeys_Click();
    });
    for (int i = 0; i < int(mnuClipBoard.size()); ++i) {
        if (mnuClipBoard[i]->isSeparator()) continue;
        connect(mnuClipBoard[i], &QAction::triggered, this, [this, i] { mnuClipBoard_Click(i); });
    }
    connect(mnuDate, &QAction::triggered, this, &frmMenu::mnuDate_Click);
    connect(mnuTime, &QAction::triggered, this, &frmMenu::mnuTime_Click);
    connect(mnuUsing, &QAction::triggered, this, &frmMenu::mnuUsing_Click);
    connect(mnuAbout, &QAction::triggered, this, &frmMenu::mnuAbout_Click);
    connect(mnuExit, &QAction::triggered, this, &frmMenu::mnuExit_Click);
}

void frmMenu::popUp(const QPoint &globalPos) {
    ++popupDepth_;
    mnuRoot->exec(globalPos);
    --popupDepth_;
}

void frmMenu::Form_Load() {
    // Only the program writes the value; anything but "True" (in any letter case) reads as
    // false, like the missing value.
    const QString stored =
        GetSetting(kSettingsApp, kSettingsSection, kHideKeysKey, QStringLiteral("False"));
    mnuHideKeys->setChecked(stored.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0);
    mnuHideKeys->setChecked(!mnuHideKeys->isChecked());
    mnuHideKeys_Click();
}

void frmMenu::mnuHideKeys_Click() {
    const bool wasChecked = mnuHideKeys->isChecked();
    mnuHideKeys->setChecked(!wasChecked);
    for (const ShortcutItem &item : shortcutItems_)
        item.action->setText(hotkeyCaption(item.base, item.shortcut, wasChecked));
}

void frmMenu::mnuExit_Click() {
    // The note stays open with its text: a copy of what was not saved stays as well.
    SaveSetting(kSettingsApp, kSettingsSection, kHideKeysKey,
                mnuHideKeys->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
    runPendingEvents();
    UnloadMenu(); // may destroy this form: nothing of it is touched after
}

frmMenu &menuForm(frmMain &note) {
    if (g_menu && &g_menu->note() != &note) UnloadMenu(); // a menu of a note that went
    if (!g_menu) {
        g_menu = new frmMenu(note);
        g_menu->Form_Load();
    }
    return *g_menu;
}

bool menuFormLoaded() {
    return g_menu != nullptr;
}

void UnloadMenu() {
    frmMenu *menu = g_menu;
    if (!menu) return;
    g_menu = nullptr;
    // A handler that runs from the open menu is still inside the menu's event loop; the form
    // goes once that loop has returned.
    if (menu->poppedUp())
        menu->deleteLater();
    else
        delete menu;
}
