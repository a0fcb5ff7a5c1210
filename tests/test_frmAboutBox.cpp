// The About box: its load, the revision toggle, the links and the modal showing.
#include "TestSupport.h"

#include "about/AboutText.h"
#include "about/frmAboutBox.h"
#include "note/frmMain.h"
#include "platform/system/Colors.h"
#include "platform/system/Memory.h"
#include "platform/system/OpenDocument.h"
#include "platform/text/Formatting.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace {
// Checks the About box through its own widgets: texts, geometry, mouse clicks, keys and what a
// screen reader gets. Targets the box opens go through a hook into the fixture's list, so a test
// compares that list after acting on a link. Tests build a box and call Form_Load before reading
// from it, and show it only where input or visibility matters. The modal test instead goes through
// showAboutBox, with the note form as owner, and acts while that call is still running.
class AboutBoxTest : public ::testing::Test {
  protected:
    AboutBoxTest() {
        // GoogleTest builds a new fixture for each test, so this points the hook at the living one
        // and its empty list before the test body runs.
        setOpenDocumentHook([this](const QString &target) {
            opened.push_back(target);
            // Read when a link is opened, not when the hook is set, so a test can still change the
            // answer in its body. The target is recorded either way.
            return openSucceeds;
        });
    }
    static void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(2, 2)); }

    NoteFixture note;
    std::vector<QString> opened;
    bool openSucceeds = true;
};

TEST_F(AboutBoxTest, LoadSetsTitleVersionMemoryAndCentres) {
    frmAboutBox box;
    box.Form_Load();
    EXPECT_EQ(box.windowTitle(), QStringLiteral("About Stikora32"));
    EXPECT_EQ(box.lblProgram->text(), QStringLiteral("Sticky Notepad, 1.73"));
    // The figure depends on the machine, so it is compared with a fresh reading; the suffix check
    // below holds the unit whatever the figure.
    EXPECT_EQ(box.lblMemory->text(), memoryText(totalPhysicalMemory()));
    EXPECT_TRUE(box.lblMemory->text().endsWith(QStringLiteral(" KB")));
    // The quotients are 340 by 256 pixels. Equal minimum and maximum sizes then keep the user from
    // resizing the box.
    EXPECT_EQ(box.size(), QSize(5100 / 15, 3840 / 15));
    EXPECT_EQ(box.minimumSize(), box.maximumSize());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // QRect's centre is rounded to whole pixels: a width of 340 starting at 0 gives 169, not
    // 169.5. The tolerance of 1 absorbs that for both rectangles.
    EXPECT_NEAR(box.frameGeometry().center().x(), screen.center().x(), 1);
    EXPECT_NEAR(box.frameGeometry().center().y(), screen.center().y(), 1);
    EXPECT_EQ(box.cmdOK->geometry(), QRect(256, 221, 73, 22));
    EXPECT_TRUE(box.cmdOK->isDefault());
    EXPECT_TRUE(box.font().bold());
    EXPECT_FALSE(box.lblProgram->font().bold());
    EXPECT_EQ(box.lblProgram->font().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_FALSE(box.imgHand->isVisible());
    EXPECT_FALSE(box.imgHand->isEnabled());
    // The etched separator: shadow above, a two-pixel highlight below.
    const auto *line2 = box.findChild<QWidget *>("Line2");
    const auto *line1 = box.findChild<QWidget *>("Line1");
    // findChild gives null for a name that is not there, so the test must stop here before either
    // line is dereferenced.
    ASSERT_TRUE(line1 && line2);
    // Row 159 is the upper line and rows 160 and 161 the lower one, with no gap. Both end at the
    // same column, since 72 + 256 and 73 + 255 are both 328.
    EXPECT_EQ(line2->geometry(), QRect(72, 159, 256, 1));
    EXPECT_EQ(line1->geometry(), QRect(73, 160, 255, 2));
    EXPECT_EQ(line2->palette().color(QPalette::Window), colorFromBgr(0x80000010u));
    EXPECT_EQ(line1->palette().color(QPalette::Window), colorFromBgr(0x80000014u));
}

TEST_F(AboutBoxTest, NoLabelClipsItsTextOrCoversAnother) {
    frmAboutBox box;
    box.Form_Load();
    // Brings out the revision label, so that its place beside the version line is checked for
    // overlap too.
    box.lblProgram_Click();
    const QList<QLabel *> labels = box.findChildren<QLabel *>();
    for (QLabel *a : labels) {
        // The pictures have no text to clip. The inner loop leaves out only imgHand, so text drawn
        // over AboutIcon still fails.
        if (a == box.AboutIcon || a == box.imgHand) continue;
        SCOPED_TRACE(a->objectName().toStdString());
        EXPECT_GE(a->width(), a->sizeHint().width());
        EXPECT_TRUE(box.rect().contains(a->geometry()));
        // Where the text is drawn: labels of the layout may overlap where they draw nothing.
        const auto inked = [](const QLabel *l) { return QRect(l->pos(), l->sizeHint()); };
        for (QLabel *b : labels) {
            if (b != a && b != box.imgHand) {
                EXPECT_FALSE(inked(a).intersects(inked(b))) << b->objectName().toStdString();
            }
        }
    }
}

TEST_F(AboutBoxTest, VersionLineClicksToggleTheRevisionBesideIt) {
    frmAboutBox box;
    box.Form_Load();
    box.show();
    EXPECT_TRUE(box.lblRevision->isHidden());
    EXPECT_EQ(box.lblRevision->text(), QStringLiteral(".Rev"));

    click(box.lblProgram);
    EXPECT_TRUE(box.lblRevision->isVisible());
    EXPECT_EQ(box.lblRevision->text(), QStringLiteral(".1"));
    const QRect program = box.lblProgram->geometry();
    // x + width is the first column past the label, so the added 1 leaves one column free: a label
    // at 72 of width 100 ends at 171 and the revision starts at 173.
    EXPECT_EQ(box.lblRevision->x(), program.x() + program.width() + 1);
    EXPECT_EQ(box.lblRevision->y(), program.y());
    const QPoint shownAt = box.lblRevision->pos();

    click(box.lblProgram);
    EXPECT_FALSE(box.lblRevision->isVisible());
    click(box.lblProgram);
    EXPECT_TRUE(box.lblRevision->isVisible());
    EXPECT_EQ(box.lblRevision->text(), QStringLiteral(".1"));
    // Showing it a second time must not move it on from where it first stood.
    EXPECT_EQ(box.lblRevision->pos(), shownAt);

    // A press outside and a release on the label is no click.
    QTest::mousePress(&box, Qt::LeftButton, {}, QPoint(5, 5));
    // The label gets a release without a press of its own. Were that taken for a click, the
    // revision, visible now, would be hidden.
    QTest::mouseRelease(box.lblProgram, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_TRUE(box.lblRevision->isVisible());

    // A new box starts hidden with the design caption.
    frmAboutBox again;
    again.Form_Load();
    // The first box still shows its revision, so this state belongs to each box. isHidden is asked
    // because isVisible is false for any child of a window not yet shown.
    EXPECT_TRUE(again.lblRevision->isHidden());
    EXPECT_EQ(again.lblRevision->text(), QStringLiteral(".Rev"));
}

TEST_F(AboutBoxTest, LinksAreGreenUnderlinedHandsThatOpenTheirTargets) {
    frmAboutBox box;
    box.Form_Load();
    box.show();
    for (QLabel *link : {box.lblURL, box.lblMail}) {
        SCOPED_TRACE(link->objectName().toStdString());
        EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0, 0x80, 0));
        EXPECT_TRUE(link->font().underline());
        EXPECT_EQ(link->cursor().shape(), Qt::BitmapCursor);
        EXPECT_EQ(link->cursor().hotSpot(), QPoint(12, 4));
        // Sized to the text: as wide as the text needs.
        EXPECT_EQ(link->width(), link->sizeHint().width());
    }
    click(box.lblURL);
    click(box.lblMail);
    // Stops the test before the indexing below if a click opened nothing.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], box.lblURL->text());
    EXPECT_EQ(opened[0], QStringLiteral("https://stikora.example/"));
    EXPECT_EQ(opened[1],
              QStringLiteral("mailto:") + box.lblMail->text() + QStringLiteral("?subject=Quorvix"));
}

// On a dark desktop's palette the links' green is lighter, enough to be read on the box's
// background; the hue stays.
TEST_F(AboutBoxTest, LinksOnADarkPaletteAreAGreenThatCanBeRead) {
    // The palette is the whole application's, so it is put back at the end for later tests. The
    // inner block destroys the box before that.
    const QPalette before = QApplication::palette();
    QPalette dark = before;
    dark.setColor(QPalette::Window, QColor(0x32, 0x32, 0x32));
    dark.setColor(QPalette::WindowText, QColor(0xF6, 0xF5, 0xF4));
    QApplication::setPalette(dark);
    // Relative luminance of an sRGB colour: each channel is made linear, then weighted. The
    // background 0x32 gives about 0.032, so a ratio of 4.5 needs a text of about 0.32; the usual
    // green, 0x80, gives only 0.15, a ratio near 2.5.
    const auto luminance = [](const QColor &c) {
        const auto linear = [](double v) {
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    {
        frmAboutBox box;
        box.Form_Load();
        for (QLabel *link : {box.lblURL, box.lblMail}) {
            SCOPED_TRACE(link->objectName().toStdString());
            const QColor text = link->palette().color(QPalette::WindowText);
            const QColor back = link->palette().color(QPalette::Window);
            EXPECT_GE((luminance(text) + 0.05) / (luminance(back) + 0.05), 4.5)
                << text.name().toStdString();
            // 120 is pure green, with red and blue equal. A grey or white, readable as it might
            // be, has hue -1 and fails.
            EXPECT_EQ(text.hslHue(), 120);
        }
    }
    QApplication::setPalette(before);
}

// The links are links for a reader and the keyboard: Tab reaches them, Enter or Space or the
// reader's press action opens them; the other lines read as their text.
TEST_F(AboutBoxTest, LinksTakeTheFocusAndOpenFromTheKeyboardOrAReader) {
    frmAboutBox box;
    box.Form_Load();
    box.show();
    for (QLabel *link : {box.lblURL, box.lblMail}) {
        SCOPED_TRACE(link->objectName().toStdString());
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(link);
        EXPECT_EQ(iface->role(), QAccessible::Link);
        EXPECT_EQ(iface->text(QAccessible::Name), link->text());
        EXPECT_TRUE(link->focusPolicy() & Qt::TabFocus);
        // Opens the target as a reader would. The loop thus records the URL and then the mail, and
        // the two keys below add the same pair again.
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }
    QTest::keyClick(box.lblURL, Qt::Key_Return);
    QTest::keyClick(box.lblMail, Qt::Key_Space);
    const QString mail =
        QStringLiteral("mailto:") + box.lblMail->text() + QStringLiteral("?subject=Quorvix");
    EXPECT_EQ(opened, (std::vector<QString>{box.lblURL->text(), mail, box.lblURL->text(), mail}));
    for (QLabel *line : {box.lblProgram, box.lblMemory})
        EXPECT_EQ(QAccessible::queryAccessibleInterface(line)->text(QAccessible::Name),
                  line->text());
}

// The memory caption, which says what the figure is here, is read with its figure; the
// pictures have names.
TEST_F(AboutBoxTest, ReaderHearsTheMemoryCaptionWithItsFigureAndThePicturesByName) {
    frmAboutBox box;
    box.Form_Load();
    box.show();
    const auto name = [](QWidget *w) {
        return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
    };
    // The figure's label alone would be a bare number to a listener, so the caption's name must
    // carry both, joined by one space.
    EXPECT_EQ(name(box.lblPhysMem), box.lblPhysMem->text() + u' ' + box.lblMemory->text());
#ifndef Q_OS_WIN
    EXPECT_FALSE(box.lblPhysMem->text().contains(QStringLiteral("Windows")));
#endif
    for (QLabel *picture : {box.AboutIcon, box.imgHand}) {
        EXPECT_EQ(QAccessible::queryAccessibleInterface(picture)->role(), QAccessible::Graphic);
        EXPECT_FALSE(name(picture).isEmpty());
    }
}

TEST_F(AboutBoxTest, FailedLinkReportsNothingAndStaysOpen) {
    // The hook still records the target but reports failure, so one entry in the list shows that
    // the opening was tried.
    openSucceeds = false;
    frmAboutBox box;
    box.Form_Load();
    box.show();
    click(box.lblMail);
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_TRUE(box.isVisible());
    EXPECT_TRUE(note.messages.calls.empty());
}

TEST_F(AboutBoxTest, ModalBoxShowsTheNoteIconAndClosesWithOkOrEnter) {
    // A plain colour that is easy to recognise; the note's icon must be set before the box is
    // opened from it.
    QPixmap red(32, 32);
    red.fill(Qt::red);
    note.form().setWindowIcon(QIcon(red));
    enum How { Ok, Enter, EnterAfterClickingALink };
    for (How how : {Ok, Enter, EnterAfterClickingALink}) {
        SCOPED_TRACE(how == Ok ? "OK" : how == Enter ? "Enter" : "Enter after clicking a link");
        // The three rounds share one fixture, and the count at the end of each is for that round
        // alone.
        opened.clear();
        bool sawIcon = false, closedByHandler = false;
        // showAboutBox does not return until the box closes, so the second function does the
        // looking and the input meanwhile.
        runWhileModal([&] { showAboutBox(note.form()); },
                      [&](QWidget &modal) {
                          auto *box = dynamic_cast<frmAboutBox *>(&modal);
                          // With another window both flags stay false, and the expectations after
                          // the call fail.
                          if (!box) return;
                          const QImage icon = box->AboutIcon->pixmap().toImage();
                          // Pixel (16, 16) is in the middle of the 32 by 32 picture; the null test
                          // comes first because an empty image has no such pixel.
                          sawIcon = !icon.isNull() && QColor(icon.pixel(16, 16)) == QColor(Qt::red);
                          // A click opens the link and leaves Enter to the OK button.
                          if (how == EnterAfterClickingALink) click(box->lblURL);
                          if (how == Ok)
                              box->cmdOK->click();
                          else
                              QTest::keyClick(box->focusWidget() ? box->focusWidget() : box,
                                              Qt::Key_Return);
                          // Taken before the modal call is over, so it tells that the button or
                          // key itself closed the box.
                          closedByHandler = !box->isVisible();
                      });
        EXPECT_TRUE(sawIcon);
        EXPECT_TRUE(closedByHandler);
        // Only the round that clicks the link may open it; an Enter that reached the link instead
        // of OK would make the count 2.
        EXPECT_EQ(opened.size(), how == EnterAfterClickingALink ? 1u : 0u);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}
} // namespace
