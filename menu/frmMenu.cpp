#include "menu/frmMenu.h"

#include "platform/ProcessServices.h"
#include "platform/Settings.h"

#include <QAction>
#include <QMenu>
#include <QPoint>

namespace {
frmMenu *g_menu = nullptr;

const QString kSettingsApp = QStringLiteral("Quorvix");
const QString kSettingsSection = QStringLiteral("Stikora");
const QString kHideKeysKey = QStringLiteral("HideKeys");

QAction *namedAction(QMenu *menu, const char *name, const char *caption) {
    QAction *a = menu->addAction(QString::fromUtf8(caption));
    a->setObjectName(QString::fromUtf8(name));
    return a;
}

QAction *namedSeparator(QMenu *menu, const char *name) {
    QAction *a = menu->addSeparator();
    a->setObjectName(QString::fromUtf8(name));
    return a;
}

QMenu *namedSubmenu(QMenu *menu, const char *name, const char *caption) {
    QMenu *sub = menu->addMenu(QString::fromUtf8(caption));
    sub->setObjectName(QString::fromUtf8(name));
    sub->menuAction()->setObjectName(QString::fromUtf8(name));
    return sub;
}
} // namespace

QString hotkeyCaption(const char *base, const char *shortcut, bool showShortcut) {
    QString caption = QString::fromUtf8(base);
    if (showShortcut) caption += u'\t' + QString::fromUtf8(shortcut);
    return caption;
}

frmMenu::frmMenu() {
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

    mnuProperties = namedAction(mnuRoot, "mnuProperties", "P&roperties...");
    RSep1 = namedSeparator(mnuRoot, "RSep1");

    mnuFile = namedSubmenu(mnuRoot, "mnuFile", "&Note");
    mnuAnother = namedAction(mnuFile, "mnuAnother", "A&nother");
    mnuNew = namedAction(mnuFile, "mnuNew", "Blan&k");
    mnuFileSep1 = namedSeparator(mnuFile, "mnuFileSep1");
    mnuLoad = namedAction(mnuFile, "mnuLoad", "&Open...");
    mnuSave = namedAction(mnuFile, "mnuSave", "&Save As...");
    mnuSaveText = namedAction(mnuFile, "mnuSaveText", "Save &Text...");
    mnuFileSep2 = namedSeparator(mnuFile, "mnuFileSep2");
    mnuHideKeys = namedAction(mnuFile, "mnuHideKeys", "Hide &Hotkeys");
    mnuHideKeys->setCheckable(true);
    mnuHideKeys->setChecked(true);

    mnuEdit = namedSubmenu(mnuRoot, "mnuEdit", "&Edit");
    static constexpr const char *kEditCaptions[8] = {"&Undo",  "-",       "Cu&t", "&Copy",
                                                     "&Paste", "&Delete", "-",    "Select &All"};
    for (int i = 0; i < 8; ++i) {
        QAction *a = kEditCaptions[i][0] == '-'
                         ? mnuEdit->addSeparator()
                         : mnuEdit->addAction(QString::fromUtf8(kEditCaptions[i]));
        a->setObjectName(QStringLiteral("mnuClipBoard"));
        a->setProperty("index", i);
        mnuClipBoard[i] = a;
    }

    mnuInsert = namedSubmenu(mnuRoot, "mnuInsert", "&Insert");
    mnuDate = namedAction(mnuInsert, "mnuDate", "&Date");
    mnuTime = namedAction(mnuInsert, "mnuTime", "&Time");

    mnuHelp = namedSubmenu(mnuRoot, "mnuHelp", "&Help");
    mnuUsing = namedAction(mnuHelp, "mnuUsing", "&Using Stikora...");
    HSep1 = namedSeparator(mnuHelp, "HSep1");
    mnuAbout = namedAction(mnuHelp, "mnuAbout", "&About...");

    RSep2 = namedSeparator(mnuRoot, "RSep2");
    RSep2->setVisible(false);
    mnuExit = namedAction(mnuRoot, "mnuExit", "E&xit");
    mnuExit->setVisible(false);

    // The order in which Hide Hotkeys rewrites the captions.
    shortcutItems_ = {{
        {mnuAnother, "A&nother", "Ctrl+N"},
        {mnuNew, "Blan&k", "Ctrl+K"},
        {mnuLoad, "&Open...", "Ctrl+O"},
        {mnuSave, "&Save As...", "Ctrl+S"},
        {mnuSaveText, "Save &Text...", "Ctrl+T"},
        {mnuClipBoard[0], "&Undo", "Ctrl+Z"},
        {mnuClipBoard[2], "Cu&t", "Ctrl+X"},
        {mnuClipBoard[3], "&Copy", "Ctrl+C"},
        {mnuClipBoard[4], "&Paste", "Ctrl+V"},
        {mnuClipBoard[5], "&Delete", "Del"},
        {mnuClipBoard[7], "Select &All", "Ctrl+A"},
    }};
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
    SaveSetting(kSettingsApp, kSettingsSection, kHideKeysKey,
                mnuHideKeys->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
    runPendingEvents();
    UnloadMenu(); // may destroy this form: nothing of it is touched after
}

frmMenu &menuForm() {
    if (!g_menu) {
        g_menu = new frmMenu;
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
