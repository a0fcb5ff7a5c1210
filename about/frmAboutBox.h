#pragma once
// The About box: the program's icon, description and version, author and copyright lines,
// the web page and mail links, and the machine's physical memory. A click on the version
// line shows or hides the revision. Each showing builds the dialog afresh.
#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

class frmAboutBox : public QDialog {
  public:
    explicit frmAboutBox(QWidget *parent = nullptr);

    QLabel *AboutIcon = nullptr;
    QLabel *lblProgram = nullptr;
    QLabel *lblRevision = nullptr;
    QLabel *lblAuthor = nullptr;
    QLabel *lblCopyright = nullptr;
    QLabel *lblURL = nullptr;
    QLabel *lblMail = nullptr;
    QLabel *lblInfo = nullptr;
    QFrame *Line2 = nullptr; // the separator's shadow
    QFrame *Line1 = nullptr; // and its highlight below it
    QLabel *lblPhysMem = nullptr;
    QLabel *lblMemory = nullptr;
    QLabel *imgHand = nullptr;
    QPushButton *cmdOK = nullptr;

    void Form_Load();
    void cmdOk_Click();
    void lblProgram_Click();
    void lblURL_Click();
    void lblMail_Click();
    // Asks the desktop to open a web page or mail link; a failure is not reported.
    void OpenDocument(const QString &target);

  protected:
    // The labels' clicks: a left button pressed and released over the label.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

  private:
    void createControls();
    void wireEvents();
    // What a screen reader is told of the controls (frmAboutBox_access.cpp).
    void describeControls();
    void fitMemoryFigure();
    bool centredWithFrame_ = false;
    QObject *pressedLabel_ = nullptr;
};

// Shows a new About box modally and returns once it is closed.
void showAboutBox(QWidget &owner);
