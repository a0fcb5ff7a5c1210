#pragma once
// The menu form: a hidden window that only holds the note's popup menu mnuRoot. It is loaded
// on first reference (menuForm(note)), which builds the item tree and runs Form_Load; the Hide
// Hotkeys check mark and the captions live as long as the form. The shortcut texts after a
// tab are display text only: no item has a keyboard accelerator (the hotkeys are the editor's,
// see frmMain_hotkeys.cpp).
#include <QWidget>
#include <array>
#include <vector>

class QAction;
class QMenu;
class QPoint;
class frmMain;

class frmMenu : public QWidget {
  public:
    // The menu of `note`, whose commands it runs.
    explicit frmMenu(frmMain &note);
    ~frmMenu() override;

    QMenu *mnuRoot = nullptr;
    QAction *mnuProperties = nullptr;
    QAction *RSep1 = nullptr;
    QMenu *mnuFile = nullptr;
    QAction *mnuAnother = nullptr;
    QAction *mnuNew = nullptr;
    QAction *mnuFileSep1 = nullptr;
    QAction *mnuLoad = nullptr;
    QAction *mnuSave = nullptr;
    QAction *mnuSaveText = nullptr;
    QAction *mnuFileSep2 = nullptr;
    QAction *mnuHideKeys = nullptr;
    QMenu *mnuEdit = nullptr;
    std::array<QAction *, 8> mnuClipBoard{}; // 1 and 6 are separators
    QMenu *mnuInsert = nullptr;
    QAction *mnuDate = nullptr;
    QAction *mnuTime = nullptr;
    QMenu *mnuHelp = nullptr;
    QAction *mnuUsing = nullptr;
    QAction *HSep1 = nullptr;
    QAction *mnuAbout = nullptr;
    QAction *RSep2 = nullptr;   // hidden
    QAction *mnuExit = nullptr; // hidden

    // Shows mnuRoot at `globalPos` and returns when it has closed (the chosen item's handler
    // has run by then).
    void popUp(const QPoint &globalPos);
    // True while popUp runs: the form must outlive the menu's own event loop.
    bool poppedUp() const { return popupDepth_ > 0; }

    frmMain &note() const { return note_; }

    void Form_Load();
    void mnuHideKeys_Click();
    void mnuExit_Click();

    // File commands (frmMenu_commands.cpp).
    void mnuAnother_Click();
    void mnuNew_Click();
    void mnuLoad_Click();
    void mnuSave_Click();
    void mnuSaveText_Click();
    // Edit, insert, help and dialog commands (frmMenu_edit.cpp).
    void mnuClipBoard_Click(int index);
    void mnuDate_Click();
    void mnuTime_Click();
    void mnuUsing_Click();
    void mnuAbout_Click();
    void mnuProperties_Click();

  private:
    // An item whose caption carries its shortcut text while hotkeys are shown.
    struct ShortcutItem {
        QAction *action;
        const char *base;
        const char *shortcut;
    };

    void buildMenu();
    void wireEvents();

    frmMain &note_;
    std::vector<ShortcutItem> shortcutItems_; // in display order, the order of rewriting
    int popupDepth_ = 0;
};

// The menu form of `note`, loaded (built, Form_Load run) when it is not loaded yet.
frmMenu &menuForm(frmMain &note);
bool menuFormLoaded();
// Unloads the menu form with its check mark and captions; nothing when it is not loaded.
void UnloadMenu();

// The caption of an item with a shortcut text: the base caption alone when hotkeys are
// hidden, else base caption, tab and shortcut text (drawn as the menu's second column).
QString hotkeyCaption(const char *base, const char *shortcut, bool showShortcut);
