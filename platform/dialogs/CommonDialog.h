#pragma once
// The standard open, save, colour and font dialogs behind one object whose properties keep
// their values between calls. Each Show* returns true when the user confirmed; a cancelled
// dialog leaves every property as it was. Tests install a driver that answers the calls.
#include <QString>
#include <QStringList>
#include <cstdint>

class CommonDialog;

class CommonDialogDriver {
  public:
    enum class Kind { Open, Save, Color, Font };
    virtual ~CommonDialogDriver() = default;
    // Shows the dialog of `kind` for `dialog`; on confirmation writes the result into it.
    virtual bool show(Kind kind, CommonDialog &dialog) = 0;
};

class CommonDialog {
  public:
    QString FileName;
    QString DialogTitle;
    QString DefaultExt;
    QString Filter;      // "Description|pattern|Description|pattern"
    int FilterIndex = 0; // 1-based entry of Filter; 0 as the first
    int32_t Flags = 0;
    uint32_t Color = 0; // 0x00BBGGRR
    QString FontName;
    float FontSize = 0;
    bool FontBold = false;
    bool FontItalic = false;
    bool FontStrikethru = false;
    bool FontUnderline = false;

    bool ShowOpen();
    bool ShowSave();
    bool ShowColor();
    bool ShowFont();

    // nullptr restores the real Qt dialogs. The driver is not owned.
    static void setDriver(CommonDialogDriver *driver);
};

// The Qt file-dialog name filters of a "Description|pattern|..." filter, one per entry.
QStringList qtNameFilters(const QString &filter);
