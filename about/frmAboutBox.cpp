#include "about/frmAboutBox.h"

#include "platform/dialogs/DialogOwner.h"

#include "about/AboutText.h"
#include "about/HandCursor.h"
#include "platform/dialogs/FormLayout.h"
#include "platform/system/Colors.h"
#include "platform/system/Memory.h"
#include "platform/system/OpenDocument.h"
#include "platform/window/DesktopTheme.h"
#include "platform/window/Twips.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>
#include <cmath>

namespace {
// The client area and the controls, in twips.
// clang-format off
constexpr ControlPlace kLayout[] = {
    {"frmAboutBox", 0, 0, 5100, 3840},
    {"AboutIcon", 240, 240, 480, 480},
    {"lblProgram", 1080, 240, 1125, 195},
    {"lblRevision", 2205, 240, 345, 195},
    {"lblAuthor", 1080, 525, 3885, 255},
    {"lblCopyright", 1080, 840, 2895, 255},
    {"lblURL", 1080, 1080, 2760, 195},
    {"lblMail", 1080, 1320, 1170, 195},
    {"lblInfo", 1080, 1800, 855, 255},
    {"lblPhysMem", 1080, 2520, 2895, 255},
    {"lblMemory", 4080, 2520, 855, 255},
    {"imgHand", 120, 3240, 480, 480},
    {"cmdOK", 3840, 3320, 1095, 330},
};
// clang-format on

constexpr uint32_t kLinkColour = 0x00008000; // green
constexpr uint32_t kButtonShadow = 0x80000010u;
constexpr uint32_t kButtonHighlight = 0x80000014u;

constexpr qreal kFontPoints = 8.25;

// A line of the separator from (x1, y) to (x2, y) in twips, `thickness` pixels high.
QFrame *makeLine(QWidget *parent, const char *name, float x1, float x2, float y, int thickness,
                 uint32_t colour) {
    auto *line = new QFrame(parent);
    line->setObjectName(QLatin1String(name));
    line->setFrameShape(QFrame::NoFrame);
    line->setAutoFillBackground(true);
    QPalette p = line->palette();
    p.setColor(QPalette::Window, colorFromBgr(colour));
    line->setPalette(p);
    const int left = twipsToPixelsX(x1);
    line->setGeometry(left, twipsToPixelsY(y), twipsToPixelsX(x2) - left, thickness);
    return line;
}

QLabel *makeLabel(QWidget *parent, const char *name, const QString &text) {
    auto *label = new QLabel(parent);
    placeControl(*label, placeOf(kLayout, name));
    // Plain text: an "&" or "<" is an ordinary character, never a mnemonic or markup.
    label->setTextFormat(Qt::PlainText);
    label->setFont(dialogFont(kFontPoints));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setText(text);
    return label;
}

// The relative luminance of a colour, 0 (black) to 1 (white), as the eye weighs its parts.
double luminance(const QColor &c) {
    const auto linear = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

double contrast(const QColor &a, const QColor &b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The links' green where it can be read on the dialog's background; on a dark desktop's
// palette, where the green itself is too dim to read, the same hue lighter until it stands
// out as ordinary text should (a contrast of 4.5 to 1).
QColor linkColourOn(const QColor &background) {
    const QColor green = colorFromBgr(kLinkColour);
    if (contrast(green, background) >= 4.5 || luminance(background) > 0.5) return green;
    const QColor hsl = green.toHsl();
    QColor lighter = green;
    for (int l = hsl.lightness(); l <= 255 && contrast(lighter, background) < 4.5; l += 5)
        lighter = QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), std::min(l, 255));
    return lighter;
}

void makeLink(QLabel *label) {
    QFont f = label->font();
    f.setUnderline(true);
    label->setFont(f);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, linkColourOn(p.color(QPalette::Window)));
    label->setPalette(p);
}

// A label of fixed width is widened when its text needs more room: the layout was drawn for a
// narrower font than the one that stands in for it here, and a clipped figure is lost.
void widenToText(QLabel *label) {
    label->resize(std::max(label->width(), label->sizeHint().width()), label->height());
}

// A label that sizes itself to its text keeps its top left corner.
void sizeToText(QLabel *label) {
    label->resize(label->sizeHint());
}
} // namespace

frmAboutBox::frmAboutBox(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAboutBox"));
    // A fixed dialog frame: no resizing, no minimise or maximise button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint | kDialogBand);
    setFixedSize(pixelRect(placeOf(kLayout, "frmAboutBox")).size());
    setFont(dialogFont(kFontPoints, true));
    createControls();
    wireEvents();
    describeControls();
}

void frmAboutBox::createControls() {
    AboutIcon = makeLabel(this, "AboutIcon", QString());
    AboutIcon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblProgram = makeLabel(this, "lblProgram", QStringLiteral("lblProgram"));
    lblRevision = makeLabel(this, "lblRevision", QStringLiteral(".Rev"));
    sizeToText(lblRevision);
    lblRevision->hide();
    lblAuthor = makeLabel(this, "lblAuthor", QString::fromUtf8(kAuthorLine));
    lblCopyright = makeLabel(this, "lblCopyright", QString::fromUtf8(kCopyrightLine));
    lblURL = makeLabel(this, "lblURL", QString::fromUtf8(kWebAddress));
    makeLink(lblURL);
    sizeToText(lblURL);
    lblMail = makeLabel(this, "lblMail", QString::fromUtf8(kMailAddress));
    makeLink(lblMail);
    sizeToText(lblMail);
    lblInfo = makeLabel(this, "lblInfo", QStringLiteral("Information:"));
    widenToText(lblInfo);
    // Shadow above, highlight below: together one etched line.
    Line2 = makeLine(this, "Line2", 1080, 4920, 2385, 1, kButtonShadow);
    Line1 = makeLine(this, "Line1", 1095, 4920, 2400, 2, kButtonHighlight);
    // The figure is the machine's memory; the caption says so where the program runs.
#ifdef Q_OS_WIN
    const QString physMem = QStringLiteral("Physical Memory Available to Windows:");
#else
    const QString physMem = QStringLiteral("Physical Memory of This Computer:");
#endif
    lblPhysMem = makeLabel(this, "lblPhysMem", physMem);
    widenToText(lblPhysMem);
    lblMemory = makeLabel(this, "lblMemory", QStringLiteral("Memory"));
    imgHand = makeLabel(this, "imgHand", QString());
    imgHand->setPixmap(handPicture());
    imgHand->hide();
    imgHand->setEnabled(false);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    placeControl(*cmdOK, placeOf(kLayout, "cmdOK"));
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);
    cmdOK->setFocus(Qt::OtherFocusReason);
}

void frmAboutBox::wireEvents() {
    connect(cmdOK, &QPushButton::clicked, this, &frmAboutBox::cmdOk_Click);
    for (QLabel *label : {lblProgram, lblURL, lblMail})
        label->installEventFilter(this);
}

void frmAboutBox::Form_Load() {
    CentreForm(*this);
    setWindowTitle(QStringLiteral("About ") + QString::fromUtf8(kAppTitle));
    const QIcon icon = parentWidget() ? parentWidget()->windowIcon() : QApplication::windowIcon();
    AboutIcon->setPixmap(icon.pixmap(AboutIcon->size()));
    lblProgram->setText(programLine(kVersionMajor, kVersionMinor));
    sizeToText(lblProgram);
    lblMemory->setText(memoryText(totalPhysicalMemory()));
    // A reader reads a dialog's lines of some words as it opens, the caption with its figure.
    lblPhysMem->setAccessibleName(lblPhysMem->text() + u' ' + lblMemory->text());
    fitMemoryFigure();
    const QCursor hand = handCursor();
    lblURL->setCursor(hand);
    lblMail->setCursor(hand);
}

void frmAboutBox::fitMemoryFigure() {
    widenToText(lblMemory);
    // The figure ends where the separator ends; when it cannot stand beside its caption
    // there, it goes to the line below, still ending there.
    const int right = Line2->geometry().right();
    const bool fits = lblMemory->geometry().right() <= right &&
                      lblMemory->x() >= lblPhysMem->geometry().right() + 4;
    if (!fits) {
        lblMemory->setAlignment(Qt::AlignRight | Qt::AlignTop);
        lblMemory->move(right + 1 - lblMemory->width(), lblPhysMem->geometry().bottom() + 1);
    }
}

void frmAboutBox::moveEvent(QMoveEvent *event) {
    QDialog::moveEvent(event);
    // The frame's size is known only once the window manager framed the dialog: centre the
    // whole frame again then, once.
    if (!centredWithFrame_ && frameGeometry().size() != size()) {
        centredWithFrame_ = true;
        CentreForm(*this);
    }
}

void frmAboutBox::cmdOk_Click() {
    accept();
}

void frmAboutBox::lblProgram_Click() {
    if (lblRevision->text() == QLatin1String(".Rev")) {
        lblRevision->setText(revisionText(kVersionRevision));
        sizeToText(lblRevision);
        lblRevision->move(lblProgram->x() + lblProgram->width() + 1, lblRevision->y());
    }
    lblRevision->setVisible(!lblRevision->isVisible());
}

void frmAboutBox::lblURL_Click() {
    OpenDocument(QString::fromUtf8(kWebAddress));
}

void frmAboutBox::lblMail_Click() {
    OpenDocument(mailLink(QString::fromUtf8(kMailAddress)));
}

void frmAboutBox::OpenDocument(const QString &target) {
    openDocument(target);
}

bool frmAboutBox::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) pressedLabel_ = watched;
        break;
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        auto *label = static_cast<QWidget *>(watched);
        const bool click = mouse->button() == Qt::LeftButton && pressedLabel_ == watched &&
                           label->rect().contains(mouse->position().toPoint());
        pressedLabel_ = nullptr;
        if (!click) break;
        if (watched == lblProgram)
            lblProgram_Click();
        else if (watched == lblURL)
            lblURL_Click();
        else if (watched == lblMail)
            lblMail_Click();
        return true;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void showAboutBox(QWidget &owner) {
    bringInDesktopTheme(); // the box in the desktop's palette
    // Owned by the note so that it stays above an always-on-top note and out of the taskbar.
    frmAboutBox box(&owner);
    box.Form_Load();
    box.exec();
}
