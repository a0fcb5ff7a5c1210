#pragma once
// Message boxes with the program's fixed texts. Tests install a hook that records each call
// and answers it instead of the real QMessageBox.
#include <QString>
#include <functional>

enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbYesNo = 4,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
};
enum MsgBoxResult : int { vbOK = 1, vbCancel = 2, vbYes = 6, vbNo = 7 };

// Shows a modal message box; buttons and icon are combined in `style`. Returns the button.
int MsgBox(const QString &text, int style, const QString &title);

using MsgBoxHook = std::function<int(const QString &text, int style, const QString &title)>;
// Replaces the real message box (an empty hook restores it).
void setMsgBoxHook(MsgBoxHook hook);
