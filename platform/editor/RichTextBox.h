#pragma once
// The note's rich-text editing surface over QTextEdit, with the members the program relies
// on. Selection positions count characters of the plain text, a paragraph break as one.
// Selection formats read as nullopt when the selection mixes several values.
#include "platform/editor/CaretToEnd.h"
#include "platform/rtf/RtfContent.h"

#include <QByteArray>
#include <QEvent>
#include <QTextEdit>
#include <cstdint>
#include <memory>
#include <optional>

class RichTextBox : public QTextEdit {
    Q_OBJECT
  public:
    // The content of a new editor: one empty paragraph in the editor's font (AppInfo.h).
    static const QByteArray kDesignContent;

    explicit RichTextBox(QWidget *parent = nullptr);
    ~RichTextBox() override;

    // The whole note as plain text, paragraphs separated by CR LF. Hidden text and each
    // picture stand as one object character, as the positions count them.
    QString Text() const;
    // The text as a text file holds it (Save Text): Text without hidden text and pictures,
    // which word processors leave out of plain text too.
    QString plainTextForFile() const;
    QByteArray TextRTF() const;
    // The runs TextRTF writes out, which any thread may then write (writeRtf).
    RtfContent TextContent() const;
    // A long RTF is read into a new document on a worker thread while the window goes on
    // painting (input waits until the text is in: DocumentLoad.h).
    void setTextRTF(const QByteArray &rtf);
    // Puts the caret at the end of the text. A long text is laid out in slices on the event
    // loop first, so the note shows its first lines and takes input at once; the caret and
    // the view reach the end when the layout has. Keys typed meanwhile wait for the caret
    // there (the layout hurries), and go in in the order they were typed (CaretToEnd.h).
    void moveCaretToEnd();
    // Completes a caret still on its way to the end (the layout of the rest at once) and
    // types the keys that wait for it; every member that reads or changes the selection
    // calls it first.
    void finishLoading() const;
    QByteArray SelRTF() const;
    // Replaces the selection with the RTF's content; "" deletes the selection.
    void setSelRTF(const QByteArray &rtf);
    // The selection as plain text for other programs, without hidden text and pictures.
    QString SelText() const;
    void setSelText(const QString &text);
    // A paste goes into the text in one step on the note's thread, at about two million
    // characters a second: one longer than kMaxPasteCharacters would hold the note still for
    // over a tenth of a second. Such a paste, of plain text, RTF or HTML, up to
    // kMaxTextPasteCharacters, is built with the text around it as a document of its own on a
    // worker thread, as a long note is read (LargePaste.h), and laid out in slices; undo takes
    // it out in one step and redo puts it back. Longer text, and RTF or HTML of more than
    // kMaxRtfPasteBytes (the most a note file holds), is refused: pasteFits tells so in a
    // message box and returns false.
    static constexpr qsizetype kMaxPasteCharacters = 200000;
    static constexpr qsizetype kMaxTextPasteCharacters = 16 * 1024 * 1024;
    static constexpr qsizetype kMaxRtfPasteBytes = 256 * 1024 * 1024;
    static bool pasteFits(qsizetype characters, qsizetype bound = kMaxPasteCharacters);
    // Replaces the selection with plain text as a paste does, within the bounds above; false
    // when it was refused.
    bool pasteText(const QString &text);
    // Replaces the selection with the RTF's content as a paste does (read on a worker thread
    // when it is long), within the bounds above; false when it was refused.
    bool pasteRtf(const QByteArray &rtf);

    int SelStart() const;
    int SelLength() const;
    // A start beyond the end puts the caret at the end; the selection becomes empty.
    void setSelStart(int start);
    // Extends the selection from SelStart, clamped at the end of the text.
    void setSelLength(int length);
    // Length of the plain text, a paragraph break counting as one character.
    int textLength() const;
    // No text at all (what Text() gives is empty), the keys still on their way counted.
    bool isEmpty() const;

    std::optional<uint32_t> SelColor() const;
    std::optional<bool> SelBold() const;
    std::optional<bool> SelItalic() const;
    std::optional<bool> SelUnderline() const;
    std::optional<bool> SelStrikeThru() const;
    std::optional<QString> SelFontName() const;
    std::optional<float> SelFontSize() const;
    // A null value leaves the selection's format as it is.
    void setSelColor(std::optional<uint32_t> color);
    void setSelBold(std::optional<bool> on);
    void setSelItalic(std::optional<bool> on);
    void setSelUnderline(std::optional<bool> on);
    void setSelStrikeThru(std::optional<bool> on);
    void setSelFontName(std::optional<QString> name);
    void setSelFontSize(std::optional<float> points);

    uint32_t BackColor() const { return backColor_; }
    void setBackColor(uint32_t color);

    // Placement inside the parent, in twips.
    float Left() const;
    float Top() const;
    void Move(float left, float top, float width, float height);
    void SetFocus() { setFocus(Qt::OtherFocusReason); }
    // Below the caret, on the screen: where a menu opened by the keyboard goes.
    QPoint caretScreenPosition() const;
    void Undo() { undo(); }

  signals:
    // Every typed character: Ctrl+letter gives 1 to 26 (with or without Shift: ctrlKey() in
    // EditorKeys.h). Emitted before the editor handles the key.
    void KeyPress(int keyAscii);
    // The left, right or middle mouse button released, with the Shift, Ctrl and Alt keys
    // held, at a position in twips.
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y);
    // The keyboard's way to the popup menu: the Menu key or Shift+F10.
    void MenuKey();

  protected:
    void keyPressEvent(QKeyEvent *e) override;
    void inputMethodEvent(QInputMethodEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    // The editor's own copy, cut and drag carry the selection as RTF, and as plain text for
    // programs without rich text; its paste and drop prefer RTF, so formats pass between notes.
    QMimeData *createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

  private:
    QTextCursor cursor() const {
        finishLoading();
        return textCursor();
    }

    // Types a key or input method event held while the caret was on its way to the end.
    void replay(QEvent &e);
    // A paste too long for one step: the text with the paste in a new document.
    void pasteLarge(const QString &text);
    void pasteLarge(const RtfContent &pasted);
    // Replaces the selection with long HTML as the toolkit's own paste of it does, in a
    // new document; false when it was refused.
    bool pasteHtml(const QString &html);
    // The new document of a long paste in the editor's place of the selection [from, to),
    // the caret after the paste.
    void swapInPaste(QTextDocument *doc, int from, int to);
    // A document of before or after a long paste in place (undo, redo), with the selection
    // [from, to); the one it replaces is kept by the undo steps.
    void showDocument(QTextDocument *doc, int from, int to);
    // Puts the caret at `position`, after the layout in slices when it is far down.
    void moveCaretTo(int position);

    uint32_t backColor_ = 0xFFFF;
    CaretToEnd caretToEnd_;
    // False from the start of the destructor on, while the documents, its children, go
    // (the undo steps of a long paste ask).
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
