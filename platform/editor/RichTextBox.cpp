#include "platform/editor/RichTextBox.h"

#include "platform/AppInfo.h"
#include "platform/a11y/Accessibility.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/dialogs/OutOfMemory.h"
#include "platform/editor/Clipboard.h"
#include "platform/editor/DocumentLoad.h"
#include "platform/editor/EditorDocument.h"
#include "platform/editor/EditorKeys.h"
#include "platform/editor/LargePaste.h"
#include "platform/editor/LongText.h"
#include "platform/editor/PagedLayout.h"
#include "platform/editor/PastedPicture.h"
#include "platform/editor/SelectionFormat.h"
#include "platform/editor/TallDocumentScrollBar.h"
#include "platform/rtf/RtfDocument.h"
#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"
#include "platform/system/Colors.h"
#include "platform/window/ApplicationFont.h"
#include "platform/window/Twips.h"

#include <QAbstractUndoItem>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QThread>
#include <memory>
#include <utility>

const QByteArray RichTextBox::kDesignContent =
    QByteArray("{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss ") + kEditorFontName +
    ";}{\\f1\\froman\\fcharset2 Symbol;}{\\f2\\fswiss " + kEditorFontName +
    ";}}\r\n{\\colortbl\\red0\\green0\\blue0;}\r\n\\deflang2057\\pard\\plain\\f2\\fs" +
    QByteArray::number(qRound(kEditorFontPoints * 2)) + " \r\n\\par }\r\n";

namespace {
QFont editorFont() {
    QFont base(QString::fromLatin1(kEditorFontName));
    base.setPointSizeF(kEditorFontPoints);
    return base;
}

// The editor lays its first, empty text out as it is made, in the application's font, which
// the note never shows in it: that font would be matched and loaded for nothing, about as
// much work as the editor's own font. While the editor is made, the application's font is
// the editor's.
QWidget *inEditorFont(QWidget *parent) {
    borrowApplicationFont(editorFont());
    return parent;
}
} // namespace

RichTextBox::RichTextBox(QWidget *parent)
    : QTextEdit(inEditorFont(parent)), caretToEnd_(*this, [this](QEvent &e) { replay(e); }) {
    returnApplicationFont();
    // The widget's own font follows the desktop's again, as one made without a parent would.
    setFont(QFont());
    setObjectName(QStringLiteral("rtbBody"));
    setFrameStyle(QFrame::NoFrame);
    setAcceptRichText(true);
    setContextMenuPolicy(Qt::PreventContextMenu);
    setTabChangesFocus(false);
    setAutoFillBackground(true);
    setVerticalScrollBar(new TallDocumentScrollBar(*this));
    document()->setDefaultFont(editorFont());
    setBackColor(0xFFFF);
    setTextRTF(kDesignContent);
}

RichTextBox::~RichTextBox() {
    *alive_ = false;
}

QString RichTextBox::Text() const {
    if (caretToEnd_.holdsInput()) finishLoading();
    QString text = document()->toPlainText();
    text.replace(u'\n', QStringLiteral("\r\n"));
    return text;
}

QString RichTextBox::plainTextForFile() const {
    if (caretToEnd_.holdsInput()) finishLoading();
    QString text = withoutObjects(*document(), 0, document()->toPlainText());
    text.replace(u'\n', QStringLiteral("\r\n"));
    return text;
}

QByteArray RichTextBox::TextRTF() const {
    return writeRtf(TextContent());
}

RtfContent RichTextBox::TextContent() const {
    if (caretToEnd_.holdsInput()) finishLoading();
    return contentFromDocument(*document(), 0, textLength());
}

void RichTextBox::setTextRTF(const QByteArray &rtf) {
    caretToEnd_.stop();
    caretToEnd_.dropInput();
    QTextDocument *doc = DocumentLoad::read(*document(), rtf);
    QTextDocument *old = document();
    // The editor deletes its first document itself, not those it was given.
    const bool given = old->parent() == this;
    doc->setParent(this);
    layOutInPages(*doc);
    // Before the note is shown, its first show lays the text out at the editor's real width.
    if (isVisible())
        setDocument(doc);
    else
        setDocumentBeforeShow(*this, *doc);
    LongText::follow(*doc, this);
    if (given) delete old;
    setTextCursor(QTextCursor(doc));
}

void RichTextBox::moveCaretToEnd() {
    caretToEnd_.stop();
    if (textLength() < CaretToEnd::kBackgroundLayoutCharacters)
        setSelStart(textLength());
    else
        caretToEnd_.start();
}

void RichTextBox::replay(QEvent &e) {
    if (e.type() == QEvent::KeyPress)
        keyPressEvent(static_cast<QKeyEvent *>(&e));
    else
        inputMethodEvent(static_cast<QInputMethodEvent *>(&e));
}

void RichTextBox::finishLoading() const {
    caretToEnd_.finish();
}

QByteArray RichTextBox::SelRTF() const {
    const QTextCursor c = cursor();
    return rtfFromDocument(*document(), c.selectionStart(), c.selectionEnd());
}

void RichTextBox::setSelRTF(const QByteArray &rtf) {
    QTextCursor c = cursor();
    insertRtf(c, rtf);
    setTextCursor(c);
}

QString RichTextBox::SelText() const {
    const QTextCursor c = cursor();
    QString text = withoutObjects(*document(), c.selectionStart(), c.selectedText());
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return text;
}

void RichTextBox::setSelText(const QString &text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    QTextCursor c = cursor();
    if (c.hasSelection()) {
        // Plain text that replaces a selection takes the format of its first character, not
        // that of the character before the caret at its end.
        QTextCursor first(document());
        first.setPosition(c.selectionStart() + 1);
        c.insertText(t, first.charFormat());
    } else {
        c.insertText(t);
    }
    setTextCursor(c);
}

bool RichTextBox::isEmpty() const {
    if (caretToEnd_.holdsInput()) finishLoading();
    return textLength() == 0;
}

int RichTextBox::textLength() const {
    return document()->characterCount() - 1;
}

int RichTextBox::SelStart() const {
    return cursor().selectionStart();
}

int RichTextBox::SelLength() const {
    const QTextCursor c = cursor();
    return c.selectionEnd() - c.selectionStart();
}

void RichTextBox::setSelStart(int start) {
    QTextCursor c = cursor();
    c.setPosition(std::clamp(start, 0, textLength()));
    setTextCursor(c);
}

void RichTextBox::setSelLength(int length) {
    QTextCursor c = cursor();
    const int start = c.selectionStart();
    c.setPosition(start);
    c.setPosition(std::clamp(start + std::max(0, length), 0, textLength()),
                  QTextCursor::KeepAnchor);
    setTextCursor(c);
}

std::optional<uint32_t> RichTextBox::SelColor() const {
    return selectionColor(cursor());
}

std::optional<bool> RichTextBox::SelBold() const {
    return selectionBold(cursor());
}

std::optional<bool> RichTextBox::SelItalic() const {
    return selectionItalic(cursor());
}

std::optional<bool> RichTextBox::SelUnderline() const {
    return selectionUnderline(cursor());
}

std::optional<bool> RichTextBox::SelStrikeThru() const {
    return selectionStrikeThru(cursor());
}

std::optional<QString> RichTextBox::SelFontName() const {
    return selectionFontName(cursor());
}

std::optional<float> RichTextBox::SelFontSize() const {
    return selectionFontSize(cursor());
}

namespace {
// Merges one property into the selection's format, or the caret's when nothing is selected.
// A null value (a mixed selection read back) leaves the format as it is.
template <class T, class Set>
void mergeIfSet(RichTextBox &edit, const std::optional<T> &value, Set set) {
    if (!value) return;
    edit.finishLoading();
    QTextCharFormat f;
    set(f, *value);
    TextFormatChange told(&edit);
    edit.mergeCurrentCharFormat(f);
}
} // namespace

void RichTextBox::setSelColor(std::optional<uint32_t> color) {
    mergeIfSet(*this, color,
               [](QTextCharFormat &f, uint32_t c) { f.setForeground(colorOnNote(c)); });
}

void RichTextBox::setSelBold(std::optional<bool> on) {
    mergeIfSet(*this, on, [](QTextCharFormat &f, bool b) {
        f.setFontWeight(b ? QFont::Bold : QFont::Normal);
    });
}

void RichTextBox::setSelItalic(std::optional<bool> on) {
    mergeIfSet(*this, on, [](QTextCharFormat &f, bool b) { f.setFontItalic(b); });
}

void RichTextBox::setSelUnderline(std::optional<bool> on) {
    mergeIfSet(*this, on, [](QTextCharFormat &f, bool b) { f.setFontUnderline(b); });
}

void RichTextBox::setSelStrikeThru(std::optional<bool> on) {
    mergeIfSet(*this, on, [](QTextCharFormat &f, bool b) { f.setFontStrikeOut(b); });
}

void RichTextBox::setSelFontName(std::optional<QString> name) {
    if (name && name->isEmpty()) return;
    mergeIfSet(*this, name, [](QTextCharFormat &f, const QString &n) { setFontName(f, n); });
}

void RichTextBox::setSelFontSize(std::optional<float> points) {
    if (points && *points <= 0) return;
    mergeIfSet(*this, points, [](QTextCharFormat &f, float pt) { f.setFontPointSize(pt); });
}

void RichTextBox::setBackColor(uint32_t color) {
    backColor_ = color;
    // The note's own colours, kept when the desktop's palette changes: its text is black on
    // its colour, also on a dark desktop.
    QPalette p = palette();
    p.setColor(QPalette::Base, colorFromBgr(color));
    p.setColor(QPalette::Text, colorOnNote(kWindowTextColour));
    setPalette(p);
}

float RichTextBox::Left() const {
    return float(x() * twipsPerPixelX());
}
float RichTextBox::Top() const {
    return float(y() * twipsPerPixelY());
}

void RichTextBox::Move(float left, float top, float width, float height) {
    setGeometry(twipsToPixelsX(left), twipsToPixelsY(top), std::max(0, twipsToPixelsX(width)),
                std::max(0, twipsToPixelsY(height)));
}

QPoint RichTextBox::caretScreenPosition() const {
    return viewport()->mapToGlobal(cursorRect().bottomLeft());
}

void RichTextBox::keyPressEvent(QKeyEvent *e) {
    if (caretToEnd_.hold(e)) return;
    if (isMenuKey(*e)) {
        e->accept();
        emit MenuKey();
        return;
    }
    // Alt+letter is no typing (no editor puts the letter into the text); the key goes on to
    // the window.
    if (isAltKey(*e) && !e->text().isEmpty()) {
        e->ignore();
        return;
    }
    const int code = keyAsciiOf(*e);
    if (code != 0) emit KeyPress(code);
    if (isRedoKey(*e)) {
        e->accept();
        redo();
        return;
    }
    // A control character inserts nothing.
    const Qt::KeyboardModifiers mods = e->modifiers();
    const bool ctrl = mods.testFlag(Qt::ControlModifier) && !mods.testFlag(Qt::AltModifier);
    if (ctrl && code >= ctrlKey('A') && code <= ctrlKey('Z') && !keepsEditingMeaning(*e)) {
        e->accept();
        return;
    }
    QTextEdit::keyPressEvent(e);
}

void RichTextBox::inputMethodEvent(QInputMethodEvent *e) {
    if (caretToEnd_.hold(e)) return;
    QTextEdit::inputMethodEvent(e);
}

void RichTextBox::mousePressEvent(QMouseEvent *e) {
    // A click places the caret itself, after the keys typed before it.
    if (!caretToEnd_.holdsInput())
        caretToEnd_.stop();
    else
        finishLoading();
    QTextEdit::mousePressEvent(e);
}

void RichTextBox::mouseReleaseEvent(QMouseEvent *e) {
    QTextEdit::mouseReleaseEvent(e);
    const Qt::MouseButton button = e->button();
    if (button != Qt::LeftButton && button != Qt::RightButton && button != Qt::MiddleButton) return;
    const Qt::KeyboardModifiers shift =
        e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const QPointF p = e->position();
    emit MouseUp(button, shift, float(p.x() * twipsPerPixelX()), float(p.y() * twipsPerPixelY()));
}

QMimeData *RichTextBox::createMimeDataFromSelection() const {
    auto *data = new QMimeData;
    const QTextCursor c = cursor();
    setRtfMimeData(*data, SelRTF());
    data->setHtml(c.selection().toHtml());
    data->setText(SelText());
    // A lone picture is also the image itself, for programs that take pictures.
    if (c.selectionEnd() - c.selectionStart() == 1) {
        const std::optional<PictureBytes> picture = pictureAt(*document(), c.selectionStart());
        if (picture && !picture->mimeType.isEmpty())
            data->setData(QString::fromLatin1(picture->mimeType), picture->bytes);
    }
    return data;
}

bool RichTextBox::canInsertFromMimeData(const QMimeData *source) const {
    return hasRtfMimeData(*source) || mayBringPicture(*source) ||
           QTextEdit::canInsertFromMimeData(source);
}

bool RichTextBox::pasteFits(qsizetype characters, qsizetype bound) {
    if (characters <= bound) return true;
    MsgBox(QStringLiteral("The clipboard holds %1 characters of text; a note takes at most %2 in "
                          "one paste. Nothing was pasted.")
               .arg(QLocale().toString(characters), QLocale().toString(bound)),
           vbOKOnly | vbExclamation, QString::fromLatin1(kAppTitle));
    return false;
}

bool RichTextBox::pasteText(const QString &text) {
    if (text.size() <= kMaxPasteCharacters) {
        setSelText(text);
        return true;
    }
    if (!pasteFits(text.size(), kMaxTextPasteCharacters)) return false;
    pasteLarge(text);
    return true;
}

namespace {
qsizetype characterCount(const RtfContent &content) {
    qsizetype n = 0;
    for (const RtfRun &run : content.runs)
        n += run.text.size();
    return n;
}
} // namespace

bool RichTextBox::pasteRtf(const QByteArray &rtf) {
    // Its text is never longer than its bytes.
    if (rtf.size() > kMaxPasteCharacters) {
        if (rtf.size() > kMaxRtfPasteBytes) {
            MsgBox(QStringLiteral("The clipboard holds %1 bytes of formatted text; a note takes at "
                                  "most %2 in one paste. Nothing was pasted.")
                       .arg(QLocale().toString(rtf.size()), QLocale().toString(kMaxRtfPasteBytes)),
                   vbOKOnly | vbExclamation, QString::fromLatin1(kAppTitle));
            return false;
        }
        const QTextCursor at = cursor();
        const int from = at.selectionStart(), to = at.selectionEnd();
        TextAround around = textAround(*document(), from, to);
        qsizetype characters = 0;
        const RtfContent content = DocumentLoad::readContent(rtf, [&](RtfContent &read) {
            characters = characterCount(read);
            // A long paste is put in the text around it there as well: a tenth of a second
            // for 16 MiB of formatted lines.
            if (characters > kMaxPasteCharacters && characters <= kMaxTextPasteCharacters)
                read = contentWithPaste(std::move(around), read);
        });
        if (!pasteFits(characters, kMaxTextPasteCharacters)) return false;
        if (characters > kMaxPasteCharacters) {
            swapInPaste(DocumentLoad::build(*document(), content), from, to);
            return true;
        }
        QTextCursor c = cursor();
        insertRtfContent(c, content);
        setTextCursor(c);
        ensureCursorVisible();
        return true;
    }
    QTextCursor c = cursor();
    insertRtf(c, rtf);
    setTextCursor(c);
    ensureCursorVisible();
    return true;
}

namespace {
// A long document takes a tenth of a second to free: on a thread of its own.
void freeOnThread(QTextDocument *doc) {
    LongText::dropLayouts(*doc);
    QThread *freeing = QThread::create([doc] {
        // Its layout's timers come over first, so that they stop in this thread.
        QCoreApplication::sendPostedEvents();
        delete doc;
    });
    doc->moveToThread(freeing);
    QObject::connect(freeing, &QThread::finished, freeing, &QObject::deleteLater);
    freeing->start();
}

// A long paste swaps the editor's document for one with the paste in it. Two undo steps
// carry the swap, one in each document's stack: the first of the pasted document's puts the
// document of before back, and the last of that document's, undone then, brings the pasted
// one back as its redo. The document not shown belongs to the steps and goes with the stack
// of the one shown: with the redo that an edit after the undo drops, or with the editor.
struct PasteSwap {
    QPointer<RichTextBox> box;
    std::shared_ptr<const bool> boxAlive;
    std::function<void(QTextDocument *, int, int)> show; // the editor's showDocument
    QTextDocument *before = nullptr;
    QTextDocument *pasted = nullptr;
    int from = 0, to = 0, caret = 0; // the selection of before, the caret after the paste
    int beforeSteps = 0;             // before's undo steps with its own step done
    bool pastedShown = true;
    bool stepping = false; // the hidden document's stack is stepped to match the shown one's
};

class PasteStep : public QAbstractUndoItem {
  public:
    PasteStep(std::shared_ptr<PasteSwap> swap, bool inPasted)
        : swap_(std::move(swap)), inPasted_(inPasted) {}
    ~PasteStep() override {
        PasteSwap &s = *swap_;
        if (s.pastedShown != inPasted_) return; // in the hidden document: nothing of its own
        QTextDocument *hidden = std::exchange(inPasted_ ? s.before : s.pasted, nullptr);
        if (!hidden) return;
        // Dropped from the stack of the document the editor shows (an edit after the undo,
        // another note read), or with the editor.
        if (*s.boxAlive && !hidden->parent())
            freeOnThread(hidden);
        else
            delete hidden;
    }
    void undo() override {
        PasteSwap &s = *swap_;
        if (s.stepping || !inPasted_ || !s.pastedShown || !s.before) return;
        s.pastedShown = false;
        if (s.before->availableUndoSteps() == s.beforeSteps) step(*s.before, true);
        show(s.before, s.from, s.to);
    }
    void redo() override {
        PasteSwap &s = *swap_;
        if (s.stepping || inPasted_ || s.pastedShown || !s.pasted) return;
        s.pastedShown = true;
        if (s.pasted->availableUndoSteps() == 0) step(*s.pasted, false);
        show(s.pasted, s.caret, s.caret);
    }

  private:
    void step(QTextDocument &doc, bool back) {
        swap_->stepping = true;
        if (back)
            doc.undo();
        else
            doc.redo();
        swap_->stepping = false;
    }
    // The swap waits for the event loop: this runs inside the shown document's own undo.
    void show(QTextDocument *doc, int from, int to) {
        const QPointer<RichTextBox> box = swap_->box;
        const std::shared_ptr<PasteSwap> swap = swap_;
        QMetaObject::invokeMethod(
            box.data(),
            [box, swap, doc, from, to] {
                const bool pasted = doc == swap->pasted;
                if (box && (pasted ? swap->pastedShown : !swap->pastedShown))
                    swap->show(doc, from, to);
            },
            Qt::QueuedConnection);
    }

    std::shared_ptr<PasteSwap> swap_;
    bool inPasted_;
};
} // namespace

void RichTextBox::pasteLarge(const QString &text) {
    QTextCursor c = cursor();
    // The format of the first character of a selection, as setSelText gives it.
    QTextCharFormat format = c.charFormat();
    if (c.hasSelection()) {
        QTextCursor first(document());
        first.setPosition(c.selectionStart() + 1);
        format = first.charFormat();
    }
    pasteLarge(pastedTextContent(text, format));
}

void RichTextBox::pasteLarge(const RtfContent &pasted) {
    const QTextCursor c = cursor();
    const int from = c.selectionStart(), to = c.selectionEnd();
    swapInPaste(DocumentLoad::build(*document(), contentWithPaste(*document(), from, to, pasted)),
                from, to);
}

bool RichTextBox::pasteHtml(const QString &html) {
    if (html.size() > kMaxRtfPasteBytes) {
        MsgBox(QStringLiteral("The clipboard holds %1 characters of formatted text; a note takes "
                              "at most %2 in one paste. Nothing was pasted.")
                   .arg(QLocale().toString(html.size()), QLocale().toString(kMaxRtfPasteBytes)),
               vbOKOnly | vbExclamation, QString::fromLatin1(kAppTitle));
        return false;
    }
    const QTextCursor c = cursor();
    const int from = c.selectionStart(), to = c.selectionEnd();
    QTextDocument *before = document();
    // The note's text without the selection, and the toolkit's import of the HTML where the
    // selection was, as its own paste has it: all on the worker, in a document of its own.
    QTextDocument *doc =
        DocumentLoad::build(*before, contentWithPaste(*before, from, to, RtfContent()),
                            [&html, from](QTextDocument &d) {
                                QTextCursor at(&d);
                                at.setPosition(std::min(from, d.characterCount() - 1));
                                at.insertFragment(QTextDocumentFragment::fromHtml(html, &d));
                            });
    const qsizetype characters = doc->characterCount() - before->characterCount() + (to - from);
    if (!pasteFits(characters, kMaxTextPasteCharacters)) {
        freeOnThread(doc);
        return false;
    }
    swapInPaste(doc, from, to);
    return true;
}

void RichTextBox::swapInPaste(QTextDocument *doc, int from, int to) {
    QTextDocument *before = document();
    // The text after the paste is the text after the selection.
    const int caret = doc->characterCount() - (before->characterCount() - to);
    caretToEnd_.stop();
    caretToEnd_.dropInput();
    before->clearUndoRedoStacks(QTextDocument::RedoStack);
    before->setParent(nullptr);
    doc->setParent(this);
    layOutInPages(*doc);
    setDocument(doc);
    LongText::follow(*doc, this);
    doc->setModified(true);
    auto swap = std::make_shared<PasteSwap>();
    swap->box = this;
    swap->boxAlive = alive_;
    swap->show = [this](QTextDocument *shown, int from, int to) { showDocument(shown, from, to); };
    swap->before = before;
    swap->pasted = doc;
    swap->from = from;
    swap->to = to;
    swap->caret = caret;
    doc->appendUndoItem(new PasteStep(swap, true));
    before->appendUndoItem(new PasteStep(swap, false));
    swap->beforeSteps = before->availableUndoSteps();
    moveCaretTo(caret);
}

void RichTextBox::showDocument(QTextDocument *doc, int from, int to) {
    caretToEnd_.stop();
    caretToEnd_.dropInput();
    QTextDocument *shown = document();
    if (shown == doc) return;
    shown->setParent(nullptr); // the undo steps keep it
    doc->setParent(this);
    layOutInPages(*doc);
    setDocument(doc);
    LongText::follow(*doc, this);
    if (from == to) {
        moveCaretTo(from);
        return;
    }
    QTextCursor c(doc);
    c.setPosition(std::min(from, textLength()));
    c.setPosition(std::min(to, textLength()), QTextCursor::KeepAnchor);
    setTextCursor(c);
    ensureCursorVisible();
}

void RichTextBox::moveCaretTo(int position) {
    caretToEnd_.stop();
    if (textLength() < CaretToEnd::kBackgroundLayoutCharacters) {
        setSelStart(position);
        ensureCursorVisible();
    } else {
        caretToEnd_.start(position);
    }
}

void RichTextBox::insertFromMimeData(const QMimeData *source) {
    runWithinMemory(
        [&] {
            if (hasRtfMimeData(*source)) {
                pasteRtf(rtfFromMimeData(*source));
                return;
            }
            const PastedPicture picture = pastedPicture(*source);
            if (picture.found && picture.bytes.isEmpty()) {
                MsgBox(kPictureTooLarge, vbOKOnly | vbExclamation, QString::fromLatin1(kAppTitle));
                return;
            }
            if (picture.found) {
                // Shown at most as wide as the note; its bytes are kept whole.
                QTextCursor c = cursor();
                const double width = viewport()->width() - 2 * document()->documentMargin();
                if (insertPicture(c, picture.bytes, std::max(16.0, width))) {
                    setTextCursor(c);
                    ensureCursorVisible();
                    return;
                }
            }
            // Long HTML (a page's) and long text go in as a document of their own.
            if (source->hasHtml() && acceptRichText()) {
                const QString html = source->html();
                if (html.size() > kMaxPasteCharacters) {
                    pasteHtml(html);
                    return;
                }
            }
            if (source->hasText() && source->text().size() > kMaxPasteCharacters) {
                pasteText(source->text());
                return;
            }
            QTextEdit::insertFromMimeData(source);
        },
        kPasteTooLarge);
}
