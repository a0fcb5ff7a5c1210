#include "platform/dialogs/CommonDialog.h"

#include "platform/a11y/Accessibility.h"
#include "platform/dialogs/DialogOwner.h"
#include "platform/system/Colors.h"
#include "platform/window/DesktopTheme.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// How long the toolkit has to hear of the activation the window manager gave back.
constexpr int kActivationBackMs = 150;

CommonDialogDriver *&driver() {
    static CommonDialogDriver *d = nullptr;
    return d;
}

bool runFileDialog(CommonDialog &dlg, bool save) {
    QFileDialog fd;
    ownDialog(fd);
    fd.setWindowTitle(dlg.DialogTitle.isEmpty()
                          ? (save ? QStringLiteral("Save As") : QStringLiteral("Open"))
                          : dlg.DialogTitle);
    fd.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    fd.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QStringList filters = qtNameFilters(dlg.Filter);
    if (!filters.isEmpty()) {
        fd.setNameFilters(filters);
        const int idx = std::clamp(dlg.FilterIndex, 1, int(filters.size())) - 1;
        fd.selectNameFilter(filters[idx]);
    }
    QString ext = dlg.DefaultExt;
    if (ext.startsWith(QStringLiteral("*.")))
        ext = ext.mid(2);
    else if (ext.startsWith(u'.'))
        ext = ext.mid(1);
    if (!ext.isEmpty() && !ext.contains(u'*')) fd.setDefaultSuffix(ext);
    if (!dlg.FileName.isEmpty()) {
        const QFileInfo fi(dlg.FileName);
        // A folder that has gone since (removed, unmounted) gives the nearest one still
        // there: the dialog would otherwise open in the folder the note was started in,
        // where a confirmed save then lands unnoticed.
        QString folder = fi.absolutePath();
        while (!QFileInfo(folder).isDir() && !QDir(folder).isRoot())
            folder = QFileInfo(folder).absolutePath();
        if (QFileInfo(folder).isDir()) fd.setDirectory(folder);
        fd.selectFile(fi.fileName());
    }
    // The folder and type boxes are labelled by the captions beside them, as the name field is.
    for (const auto &[label, box] :
         {std::pair{"lookInLabel", "lookInCombo"}, std::pair{"fileTypeLabel", "fileTypeCombo"}}) {
        auto *caption = fd.findChild<QLabel *>(QLatin1String(label));
        auto *target = fd.findChild<QWidget *>(QLatin1String(box));
        if (caption && target && !caption->buddy()) caption->setBuddy(target);
    }
    tellFocusOnActivation(&fd);
    if (fd.exec() != QDialog::Accepted || fd.selectedFiles().isEmpty()) return false;
    dlg.FileName = QDir::toNativeSeparators(fd.selectedFiles().constFirst());
    return true;
}

bool runColorDialog(CommonDialog &dlg) {
    QColorDialog box(colorFromBgr(dlg.Color));
    ownDialog(box);
    if (box.exec() != QDialog::Accepted) return false;
    dlg.Color = bgrFromColor(box.selectedColor());
    return true;
}

void showSwatch(QPushButton &button, const QColor &colour) {
    QPixmap swatch(16, 16);
    swatch.fill(colour);
    button.setIcon(QIcon(swatch));
}

// The toolkit's font dialog names only the size field by its label: the family and style
// lists and fields under the "Font" and "Font style" labels get the label's name too, so that
// a reader says what each one is. Its column of the grid holds a label, its field and its list.
void nameFontDialogParts(QFontDialog &fonts) {
    auto *grid = qobject_cast<QGridLayout *>(fonts.layout());
    if (!grid) return;
    const auto place = [grid](int i) {
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(i, &row, &column, &rows, &columns);
        return std::pair{row, column};
    };
    for (int i = 0; i < grid->count(); ++i) {
        auto *label = qobject_cast<QLabel *>(grid->itemAt(i)->widget());
        if (!label || !label->buddy()) continue;
        const auto [row, column] = place(i);
        const QString name = spokenCaption(label->text());
        for (int j = 0; j < grid->count(); ++j) {
            QWidget *w = grid->itemAt(j)->widget();
            const auto [r, c] = place(j);
            if (!w || w == label || c != column || r <= row || r > row + 2) continue;
            if (w->accessibleName().isEmpty()) w->setAccessibleName(name);
        }
    }
    // Inside the box it is a part of one dialog, not a dialog of its own.
    setAccessibleRole(&fonts, QAccessible::Grouping);
}

// Enter that reaches the embedded font dialog from any of its fields (the size field's, which
// the dialog itself swallows, having no button of its own) confirms the box.
class EnterConfirms : public QObject {
  public:
    explicit EnterConfirms(QDialog *box) : QObject(box), box_(box) {}

  protected:
    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() != QEvent::KeyPress) return false;
        const auto *key = static_cast<QKeyEvent *>(e);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        box_->accept();
        return true;
    }

  private:
    QDialog *box_;
};

// The family and style the font dialog can show for `font`: a family this system lacks (the
// notes' "MS Sans Serif") is shown as the one that stands in for it, not as the first of the
// list, in the family's style of the font's weight and slant (the dialog would otherwise take
// the first style of the family, "Oblique" for a plain font).
QFont shownFont(QFont font) {
    const QStringList families = QFontDatabase::families();
    if (!families.contains(font.family(), Qt::CaseInsensitive)) {
        const QString standIn = QFontInfo(font).family();
        if (families.contains(standIn, Qt::CaseInsensitive)) font.setFamily(standIn);
    }
    QString style;
    for (const QString &s : QFontDatabase::styles(font.family()))
        if (QFontDatabase::italic(font.family(), s) == font.italic() &&
            QFontDatabase::bold(font.family(), s) == font.bold() &&
            (style.isEmpty() || s.size() < style.size()))
            style = s; // the plainest name: "Book" rather than "Condensed"
    if (!style.isEmpty()) font.setStyleName(style);
    return font;
}

// The font dialog. With the effects flag (256) it offers the text colour beside strikeout
// and underline, which Qt's own font dialog lacks: the font dialog is embedded in a small
// dialog with a colour button.
bool runFontDialog(CommonDialog &dlg) {
    QFont initial(dlg.FontName.isEmpty() ? QFont().family() : dlg.FontName);
    if (dlg.FontSize > 0) initial.setPointSizeF(dlg.FontSize);
    initial.setBold(dlg.FontBold);
    initial.setItalic(dlg.FontItalic);
    initial.setStrikeOut(dlg.FontStrikethru);
    initial.setUnderline(dlg.FontUnderline);
    const bool effects = (dlg.Flags & 256) != 0;

    QDialog box;
    ownDialog(box);
    box.setWindowTitle(QStringLiteral("Font"));
    auto *fonts = new QFontDialog(&box);
    fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    fonts->setWindowFlags(Qt::Widget);
    fonts->setCurrentFont(shownFont(initial));
    nameFontDialogParts(*fonts);
    // Enter and Escape inside the embedded dialog close only that one, which would leave an
    // empty box: they mean the whole box.
    QObject::connect(fonts, &QDialog::accepted, &box, &QDialog::accept);
    QObject::connect(fonts, &QDialog::rejected, &box, &QDialog::reject);
    // On its effects boxes too, where the desktop's theme may make Enter press the box.
    auto *enter = new EnterConfirms(&box);
    fonts->installEventFilter(enter);
    for (QCheckBox *effect : fonts->findChildren<QCheckBox *>())
        effect->installEventFilter(enter);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
    // The colour of the note's text: its window-text default is the note's black.
    QColor colour = colorOnNote(dlg.Color);
    if (effects) {
        auto *colourButton = new QPushButton(QStringLiteral("&Colour..."));
        colourButton->setObjectName(QStringLiteral("fontColour"));
        showSwatch(*colourButton, colour);
        buttons->addButton(colourButton, QDialogButtonBox::ActionRole);
        QObject::connect(colourButton, &QPushButton::clicked, &box, [&box, &colour, colourButton] {
            const QColor c = QColorDialog::getColor(colour, &box);
            if (!c.isValid()) return;
            colour = c;
            showSwatch(*colourButton, colour);
        });
    }
    auto *layout = new QVBoxLayout(&box);
    layout->addWidget(fonts);
    layout->addWidget(buttons);
    // A font this system lacks (the notes' "MS Sans Serif") is shown as a stand-in that may
    // lack the bold style, and the size list has whole points only: whatever the user left
    // as the dialog first showed it keeps the value given, so confirming the dialog does not
    // rename the note's font, round its size or drop its bold.
    const QFont shown = fonts->currentFont();
    if (box.exec() != QDialog::Accepted) return false;

    const QFont f = fonts->currentFont();
    if (f.family() != shown.family() || dlg.FontName.isEmpty()) dlg.FontName = f.family();
    if (f.pointSizeF() != shown.pointSizeF() || dlg.FontSize <= 0)
        dlg.FontSize = float(f.pointSizeF());
    if (f.bold() != shown.bold()) dlg.FontBold = f.bold();
    if (f.italic() != shown.italic()) dlg.FontItalic = f.italic();
    if (f.strikeOut() != shown.strikeOut()) dlg.FontStrikethru = f.strikeOut();
    if (f.underline() != shown.underline()) dlg.FontUnderline = f.underline();
    if (effects) dlg.Color = bgrFromColor(colour);
    return true;
}

// The window a dialog was opened over takes the activation back when the dialog has closed.
// The window manager gives it the focus again, but the toolkit, still closing the dialog, may
// not hear of it (seen after a file chosen in the file dialog): then no control of the window
// has the focus, no key reaches it and a reader hears nothing until the user switches away
// and back.
void giveActivationBack(QWidget *window) {
    if (!window || !window->isVisible()) return;
    window->activateWindow();
    QTimer::singleShot(kActivationBackMs, window, [w = QPointer<QWidget>(window)] {
        if (w && w->isVisible() && !QApplication::activeWindow()) QApplication::setActiveWindow(w);
    });
}

bool runDialog(CommonDialogDriver::Kind kind, CommonDialog &dlg) {
    switch (kind) {
    case CommonDialogDriver::Kind::Open:
        return runFileDialog(dlg, false);
    case CommonDialogDriver::Kind::Save:
        return runFileDialog(dlg, true);
    case CommonDialogDriver::Kind::Color:
        return runColorDialog(dlg);
    case CommonDialogDriver::Kind::Font:
        return runFontDialog(dlg);
    }
    return false;
}

bool run(CommonDialogDriver::Kind kind, CommonDialog &dlg) {
    if (driver()) return driver()->show(kind, dlg);
    // The desktop draws the file and colour dialogs (the font dialog's too).
    bringInDesktopTheme();
    const QPointer<QWidget> owner = dialogOwner();
    const bool confirmed = runDialog(kind, dlg);
    giveActivationBack(owner);
    return confirmed;
}
} // namespace

QStringList qtNameFilters(const QString &filter) {
    const QStringList parts = filter.split(u'|');
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        if (const qsizetype paren = description.indexOf(QStringLiteral(" (")); paren >= 0)
            description.truncate(paren);
        // "*.*" means every file, also those without a dot.
        QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        for (QString &p : patterns)
            if (p == QStringLiteral("*.*")) p = QStringLiteral("*");
        out << description + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return out;
}

bool CommonDialog::ShowOpen() {
    return run(CommonDialogDriver::Kind::Open, *this);
}
bool CommonDialog::ShowSave() {
    return run(CommonDialogDriver::Kind::Save, *this);
}
bool CommonDialog::ShowColor() {
    return run(CommonDialogDriver::Kind::Color, *this);
}
bool CommonDialog::ShowFont() {
    return run(CommonDialogDriver::Kind::Font, *this);
}

void CommonDialog::setDriver(CommonDialogDriver *d) {
    driver() = d;
}
