#include "platform/editor/RichTextBox.h"

#include "platform/a11y/Accessibility.h"
#include "platform/AppInfo.h"
#include "platform/editor/BackgroundLayout.h"
#include "platform/editor/Clipboard.h"
#include "platform/system/Colors.h"
#include "platform/dialogs/OutOfMemory.h"
#include "platform/window/Twips.h"
#include "platform/rtf/RtfDocument.h"
#include "platform/rtf/RtfWriter.h"

#include <QEventLoop>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <QThread>

const QByteArray RichTextBox::kDesignContent =
    QByteArray("{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss ") + kEditorFontName +
    ";}{\\f1\\froman\\fcharset2 Symbol;}{\\f2\\fswiss " + kEditorFontName +
    ";}}\r\n{\\colortbl\\red0\\green0\\blue0;}\r\n\\deflang2057\\pard\\plain\\f2\\fs" +
    QByteArray::number(qRound(kEditorFontPoints * 2)) + " \r\n\\par }\r\n";

namespace {
// Walks the character formats of [from, to), or the format at the caret when empty, and
// gives the common value, nullopt when they differ.
template <class T, class Get>
std::optional<T> commonValue(const QTextDocument &doc, const QTextCursor &sel, Get get) {
    const int from = sel.selectionStart(), to = sel.selectionEnd();
    if (from == to) return get(sel.charFormat());
    std::optional<T> value;
    for (QTextBlock b = doc.findBlock(from); b.isValid() && b.position() < to; b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (frag.position() + frag.length() <= from || frag.position() >= to) continue;
            const T v = get(frag.charFormat());
            if (!value)
                value = v;
            else if (*value != v)
                return std::nullopt;
        }
    }
    if (!value) return get(sel.charFormat());
    return value;
}
} // namespace

RichTextBox::RichTextBox(QWidget *parent) : QTextEdit(parent) {
    setObjectName(QStringLiteral("rtbBody"));
    setFrameStyle(QFrame::NoFrame);
    setAcceptRichText(true);
    setContextMenuPolicy(Qt::PreventContextMenu);
    setTabChangesFocus(false);
    setAutoFillBackground(true);
    QFont base(QString::fromLatin1(kEditorFontName));
    base.setPointSizeF(kEditorFontPoints);
    document()->setDefaultFont(base);
    setBackColor(0xFFFF);
    setTextRTF(kDesignContent);
}

QString RichTextBox::Text() const {
    if (!waitingInput_.empty()) finishLoading();
    QString text = document()->toPlainText();
    text.replace(u'\n', QStringLiteral("\r\n"));
    return text;
}

QByteArray RichTextBox::TextRTF() const {
    return writeRtf(TextContent());
}

RtfContent RichTextBox::TextContent() const {
    if (!waitingInput_.empty()) finishLoading();
    return contentFromDocument(*document(), 0, textLength());
}

namespace {
// RTF of this size or more is read on a worker thread.
constexpr qsizetype kBackgroundReadBytes = 512 * 1024;
// A text of this many characters or more is laid out in slices before the caret goes to its
// end.
constexpr int kBackgroundLayoutCharacters = 100000;

// An empty document with the editor's settings, not laid out.
QTextDocument *emptyDocumentLike(const QTextDocument &model) {
    auto *doc = new QTextDocument;
    doc->setDefaultFont(model.defaultFont());
    doc->setDefaultTextOption(model.defaultTextOption());
    doc->setDocumentMargin(model.documentMargin());
    doc->setIndentWidth(model.indentWidth());
    doc->setUseDesignMetrics(model.useDesignMetrics());
    doc->setDefaultCursorMoveStyle(model.defaultCursorMoveStyle());
    doc->setDefaultStyleSheet(model.defaultStyleSheet());
    return doc;
}

// The RTF's content into an empty document; nothing to undo, nothing changed.
void fill(QTextDocument &doc, QByteArrayView rtf) {
    doc.setUndoRedoEnabled(false);
    QTextCursor c(&doc);
    insertRtf(c, rtf);
    doc.setUndoRedoEnabled(true);
    doc.setModified(false);
}
} // namespace

void RichTextBox::setTextRTF(const QByteArray &rtf) {
    stopCaretLayout();
    waitingInput_.clear();
    // The text goes into a new document, which the editor lays out when it gets it: built in
    // the editor's own document, every paragraph would be laid out as it is inserted.
    QTextDocument *doc = emptyDocumentLike(*document());
    if (rtf.size() < kBackgroundReadBytes) {
        fill(*doc, rtf);
    } else {
        QThread *const home = thread();
        QThread *worker = QThread::create([doc, &rtf, home] {
            fill(*doc, rtf);
            doc->moveToThread(home);
        });
        doc->moveToThread(worker);
        QEventLoop wait;
        connect(worker, &QThread::finished, &wait, &QEventLoop::quit);
        worker->start();
        // The window repaints meanwhile; keys and clicks wait for the new text.
        wait.exec(QEventLoop::ExcludeUserInputEvents);
        worker->wait();
        delete worker;
    }
    QTextDocument *old = document();
    // The editor deletes its first document itself, not those it was given.
    const bool given = old->parent() == this;
    doc->setParent(this);
    setDocument(doc);
    if (given) delete old;
    setTextCursor(QTextCursor(doc));
}

void RichTextBox::moveCaretToEnd() {
    stopCaretLayout();
    if (textLength() < kBackgroundLayoutCharacters) {
        setSelStart(textLength());
        return;
    }
    caretWidth_ = cursorWidth();
    setCursorWidth(0);
    caretLayout_ = new BackgroundLayout(*document(), [this] { caretArrived(); }, this);
}

bool RichTextBox::caretOnItsWay() const {
    return caretLayout_ && caretLayout_->running();
}

void RichTextBox::stopCaretLayout() {
    if (!caretLayout_) return;
    caretLayout_->cancel();
    caretLayout_->deleteLater();
    caretLayout_ = nullptr;
    setCursorWidth(caretWidth_);
}

void RichTextBox::caretArrived() {
    stopCaretLayout();
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    setTextCursor(end);
    // The keys typed meanwhile, in their order; one of them may load another text, whose
    // caret the rest then wait for.
    std::vector<std::unique_ptr<QEvent>> input = std::move(waitingInput_);
    waitingInput_.clear();
    const QPointer<RichTextBox> self(this);
    for (auto &e : input) {
        if (!self) return;
        if (e->type() == QEvent::KeyPress)
            keyPressEvent(static_cast<QKeyEvent *>(e.get()));
        else
            inputMethodEvent(static_cast<QInputMethodEvent *>(e.get()));
    }
}

bool RichTextBox::waitForCaret(QEvent *e) {
    if (!caretOnItsWay()) return false;
    waitingInput_.emplace_back(e->clone());
    caretLayout_->hurry();
    e->accept();
    return true;
}

void RichTextBox::finishLoading() const {
    if (caretOnItsWay()) caretLayout_->finish();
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
    QString text = cursor().selectedText();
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
    return commonValue<uint32_t>(*document(), cursor(), [](const QTextCharFormat &f) {
        return f.foreground().style() == Qt::NoBrush ? 0u : bgrFromColor(f.foreground().color());
    });
}

std::optional<bool> RichTextBox::SelBold() const {
    return commonValue<bool>(*document(), cursor(), [](const QTextCharFormat &f) {
        return f.fontWeight() >= QFont::Bold;
    });
}

std::optional<bool> RichTextBox::SelItalic() const {
    return commonValue<bool>(*document(), cursor(),
                             [](const QTextCharFormat &f) { return f.fontItalic(); });
}

std::optional<bool> RichTextBox::SelUnderline() const {
    return commonValue<bool>(*document(), cursor(),
                             [](const QTextCharFormat &f) { return f.fontUnderline(); });
}

std::optional<bool> RichTextBox::SelStrikeThru() const {
    return commonValue<bool>(*document(), cursor(),
                             [](const QTextCharFormat &f) { return f.fontStrikeOut(); });
}

std::optional<QString> RichTextBox::SelFontName() const {
    const QString fallback = document()->defaultFont().family();
    return commonValue<QString>(*document(), cursor(), [&](const QTextCharFormat &f) {
        const QString name = fontNameOf(f);
        return name.isEmpty() ? fallback : name;
    });
}

std::optional<float> RichTextBox::SelFontSize() const {
    const double fallback = document()->defaultFont().pointSizeF();
    return commonValue<float>(*document(), cursor(), [&](const QTextCharFormat &f) {
        return float(f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : fallback);
    });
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
    mergeIfSet(*this, name,
               [](QTextCharFormat &f, const QString &n) { setFontName(f, n); });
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
    if (waitForCaret(e)) return;
    const Qt::KeyboardModifiers mods = e->modifiers();
    const Qt::KeyboardModifiers menuMods = mods & ~Qt::KeypadModifier;
    if ((e->key() == Qt::Key_Menu && menuMods == Qt::NoModifier) ||
        (e->key() == Qt::Key_F10 && menuMods == Qt::ShiftModifier)) {
        e->accept();
        emit MenuKey();
        return;
    }
    const bool ctrl = mods.testFlag(Qt::ControlModifier) && !mods.testFlag(Qt::AltModifier);
    int code = 0;
    if (ctrl && e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z) {
        code = e->key() - Qt::Key_A + 1;
    } else if (!e->text().isEmpty()) {
        code = e->text().at(0).unicode();
    }
    if (code != 0) emit KeyPress(code);

    if (ctrl && code >= 1 && code <= 26) {
        // A control character inserts nothing. Only the editing keys named in the menu keep
        // their standard meaning; Qt's own bindings (Ctrl+K deletes to the end of the line,
        // Ctrl+U the line, on X11) must not fire.
        switch (e->key()) {
        case Qt::Key_Z:
        case Qt::Key_X:
        case Qt::Key_C:
        case Qt::Key_V:
        case Qt::Key_A:
            QTextEdit::keyPressEvent(e);
            return;
        default:
            e->accept();
            return;
        }
    }
    QTextEdit::keyPressEvent(e);
}

void RichTextBox::inputMethodEvent(QInputMethodEvent *e) {
    if (waitForCaret(e)) return;
    QTextEdit::inputMethodEvent(e);
}

void RichTextBox::mousePressEvent(QMouseEvent *e) {
    // A click places the caret itself, after the keys typed before it.
    if (waitingInput_.empty())
        stopCaretLayout();
    else
        finishLoading();
    QTextEdit::mousePressEvent(e);
}

void RichTextBox::mouseReleaseEvent(QMouseEvent *e) {
    QTextEdit::mouseReleaseEvent(e);
    int button = 0;
    switch (e->button()) {
    case Qt::LeftButton:
        button = 1;
        break;
    case Qt::RightButton:
        button = 2;
        break;
    case Qt::MiddleButton:
        button = 4;
        break;
    default:
        break;
    }
    int shift = 0;
    if (e->modifiers() & Qt::ShiftModifier) shift |= 1;
    if (e->modifiers() & Qt::ControlModifier) shift |= 2;
    if (e->modifiers() & Qt::AltModifier) shift |= 4;
    const QPointF p = e->position();
    if (button != 0)
        emit MouseUp(button, shift, float(p.x() * twipsPerPixelX()),
                     float(p.y() * twipsPerPixelY()));
}

QMimeData *RichTextBox::createMimeDataFromSelection() const {
    auto *data = new QMimeData;
    setRtfMimeData(*data, SelRTF());
    data->setText(SelText());
    return data;
}

bool RichTextBox::canInsertFromMimeData(const QMimeData *source) const {
    return hasRtfMimeData(*source) || QTextEdit::canInsertFromMimeData(source);
}

void RichTextBox::insertFromMimeData(const QMimeData *source) {
    runWithinMemory(
        [&] {
            if (!hasRtfMimeData(*source)) {
                QTextEdit::insertFromMimeData(source);
                return;
            }
            setSelRTF(rtfFromMimeData(*source));
            ensureCursorVisible();
        },
        kPasteTooLarge);
}
