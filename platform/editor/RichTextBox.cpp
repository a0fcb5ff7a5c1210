#include "platform/editor/RichTextBox.h"

#include "platform/AppInfo.h"
#include "platform/a11y/Accessibility.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/dialogs/OutOfMemory.h"
#include "platform/editor/Clipboard.h"
#include "platform/editor/DocumentLoad.h"
#include "platform/editor/EditorKeys.h"
#include "platform/editor/LargePaste.h"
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
    setDocument(doc);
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
// Undoing a long paste puts the editor's document of before back; the item owns it until
// then. Nothing to redo: the pasted document goes once it is undone.
class LargePasteUndo : public QAbstractUndoItem {
  public:
    LargePasteUndo(std::function<void(QTextDocument *)> restore, QTextDocument *before)
        : restore_(std::move(restore)), before_(before) {}
    ~LargePasteUndo() override { delete before_; }
    void undo() override {
        if (QTextDocument *before = std::exchange(before_, nullptr)) restore_(before);
    }
    void redo() override {}

  private:
    std::function<void(QTextDocument *)> restore_;
    QTextDocument *before_;
};
} // namespace

void RichTextBox::pasteLarge(const QString &text) {
    QTextCursor c = cursor();
    const int from = c.selectionStart(), to = c.selectionEnd();
    // The format of the first character of a selection, as setSelText gives it.
    QTextCharFormat format = c.charFormat();
    if (c.hasSelection()) {
        QTextCursor first(document());
        first.setPosition(from + 1);
        format = first.charFormat();
    }
    const RtfContent pasted = pastedTextContent(text, format);
    const int caret = from + int(pasted.runs.empty() ? 0 : pasted.runs[0].text.size());
    const RtfContent content = contentWithPaste(*document(), from, to, pasted);
    QTextDocument *doc = DocumentLoad::build(*document(), content);
    caretToEnd_.stop();
    caretToEnd_.dropInput();
    QTextDocument *before = document();
    // Kept whole for the undo, with nothing to redo.
    before->clearUndoRedoStacks(QTextDocument::RedoStack);
    before->setParent(nullptr);
    doc->setParent(this);
    setDocument(doc);
    doc->setModified(true);
    // The undo comes from inside the pasted document's own: the swap waits for the event
    // loop, and the pasted document goes after it.
    const QPointer<RichTextBox> self(this);
    doc->appendUndoItem(new LargePasteUndo(
        [self, from, to](QTextDocument *old) {
            // Deleted with the call when the editor is gone before it.
            struct Pending {
                QTextDocument *doc = nullptr;
                ~Pending() { delete doc; }
            };
            auto pending = std::make_shared<Pending>();
            pending->doc = old;
            QMetaObject::invokeMethod(
                self.data(),
                [self, pending, from, to] {
                    if (self) self->restoreDocument(std::exchange(pending->doc, nullptr), from, to);
                },
                Qt::QueuedConnection);
        },
        before));
    moveCaretTo(caret);
}

void RichTextBox::restoreDocument(QTextDocument *doc, int from, int to) {
    caretToEnd_.stop();
    caretToEnd_.dropInput();
    QTextDocument *pasted = document();
    doc->setParent(this);
    setDocument(doc);
    if (pasted->parent() == this) {
        // A long document takes a tenth of a second to free: on a thread of its own.
        pasted->setParent(nullptr);
        QThread *freeing = QThread::create([pasted] {
            // Its layout's timers come over first, so that they stop in this thread.
            QCoreApplication::sendPostedEvents();
            delete pasted;
        });
        pasted->moveToThread(freeing);
        QObject::connect(freeing, &QThread::finished, freeing, &QObject::deleteLater);
        freeing->start();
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
                const RtfContent content = readRtf(rtfFromMimeData(*source));
                if (!pasteFits(content.plainText().size())) return;
                QTextCursor c = cursor();
                insertRtfContent(c, content);
                setTextCursor(c);
                ensureCursorVisible();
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
            // A long text goes in as plain text, whatever other forms it has; the user is
            // told when that leaves its formatting behind.
            if (source->hasText() && source->text().size() > kMaxPasteCharacters) {
                const QString text = source->text();
                if (pasteText(text) && source->hasHtml())
                    MsgBox(QStringLiteral("The clipboard holds %1 characters of text, too many to "
                                          "keep their formatting in one paste: they were pasted "
                                          "as plain text.")
                               .arg(QLocale().toString(text.size())),
                           vbOKOnly | vbInformation, QString::fromLatin1(kAppTitle));
                return;
            }
            QTextEdit::insertFromMimeData(source);
        },
        kPasteTooLarge);
}
