/*
 * Builds text documents and RTF runs either directly or, from a size limit on, on a worker thread
 * that the caller waits for in a nested event loop. Callers see a plain synchronous call in both
 * cases: onWorker() returns only when the thread has ended, which is why the work may capture the
 * caller's locals by reference. A document changes threads on the way, to the worker before it
 * starts and back home as its last step.
 */
#include "platform/editor/DocumentLoad.h"

#include "platform/editor/LongText.h"
#include "platform/rtf/RtfDocument.h"
#include "platform/rtf/RtfReader.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>
#include <atomic>
#include <memory>
#include <utility>
#include <vector>

namespace {
// A count rather than a flag: the nested event loop still runs other handlers, and one of them may
// start a second read before the first is done.
std::atomic<int> g_underWay{0};

// While a worker reads, the window's keys and clicks wait: each is taken as it comes to the
// window and given to it again, in order, once the worker is done. Everything else goes on,
// the close box among it (a loop that left out all input would hold the close request too,
// until the worker is done: seconds for a long note or paste). Drags are refused meanwhile.
class HeldInput : public QObject {
  public:
    HeldInput() { QCoreApplication::instance()->installEventFilter(this); }
    // The filter goes first, so it can't catch input again. Events are posted, not sent, so they
    // are handled only after control is back in an event loop; postEvent() takes ownership of
    // each, and a window destroyed meanwhile has a null pointer and is skipped.
    ~HeldInput() override {
        QCoreApplication::instance()->removeEventFilter(this);
        for (auto &[window, event] : held_)
            if (window) QCoreApplication::postEvent(window, event.release());
    }

  protected:
    bool eventFilter(QObject *receiver, QEvent *e) override {
        switch (e->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            e->ignore();
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::InputMethod:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
        case QEvent::ContextMenu:
            // The window gets them from the toolkit first; its widgets from the window.
            if (!receiver->isWindowType()) return false;
            // The event belongs to its sender and ends with this delivery, so a copy is kept.
            held_.emplace_back(receiver, std::unique_ptr<QEvent>(e->clone()));
            return true;
        default:
            return false;
        }
    }

  private:
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> held_;
};
} // namespace

bool DocumentLoad::underWay() {
    return g_underWay.load() > 0;
}

QTextDocument *DocumentLoad::read(const QTextDocument &model, const QByteArray &rtf) {
    QTextDocument *doc = emptyDocumentLike(model);
    // 524,287 bytes are still read on the calling thread; 524,288 go to a worker.
    if (rtf.size() < kBackgroundReadBytes)
        fill(*doc, rtf);
    else
        fillOnWorker(*doc, [&rtf](QTextDocument &d) { fill(d, rtf); });
    return doc;
}

QTextDocument *DocumentLoad::build(const QTextDocument &model, const RtfContent &content,
                                   const std::function<void(QTextDocument &)> &then) {
    QTextDocument *doc = emptyDocumentLike(model);
    auto fillWith = [&content, &then](QTextDocument &d) {
        // Switched off while filling, so that the inserted text leaves no undo steps. The modified
        // flag is cleared last because the insertions set it.
        d.setUndoRedoEnabled(false);
        QTextCursor c(&d);
        insertRtfContent(c, content);
        if (then) then(d);
        LongText::keepLayouts(d);
        d.setUndoRedoEnabled(true);
        d.setModified(false);
    };
    qsizetype characters = 0;
    for (const RtfRun &run : content.runs)
        characters += run.text.size();
    // The limit is compared with UTF-16 units here, not bytes. `then` forces the worker even for
    // short content, since its cost is not known from the runs.
    if (characters < kBackgroundReadBytes && !then)
        fillWith(*doc);
    else
        fillOnWorker(*doc, fillWith);
    return doc;
}

QTextDocument *DocumentLoad::emptyDocumentLike(const QTextDocument &model) {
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

void DocumentLoad::fill(QTextDocument &doc, QByteArrayView rtf) {
    doc.setUndoRedoEnabled(false);
    QTextCursor c(&doc);
    insertRtf(c, rtf);
    LongText::keepLayouts(doc);
    doc.setUndoRedoEnabled(true);
    doc.setModified(false);
}

void DocumentLoad::fillOnWorker(QTextDocument &doc,
                                const std::function<void(QTextDocument &)> &fill) {
    // Taken outside the lambda, where the current thread is still the caller's; inside it would be
    // the worker.
    QThread *const home = QThread::currentThread();
    onWorker(
        [&doc, &fill, home] {
            fill(doc);
            // Only the thread an object lives in can push it to another, so the worker has to hand
            // the document back itself before it ends.
            doc.moveToThread(home);
        },
        &doc);
}

RtfContent DocumentLoad::readContent(const QByteArray &rtf,
                                     const std::function<void(RtfContent &)> &then) {
    RtfContent content;
    auto read = [&] {
        // Written on the worker without a lock: the caller touches `content` again only after
        // onWorker() has joined the thread.
        content = readRtf(rtf);
        if (then) then(content);
    };
    if (rtf.size() < kBackgroundReadBytes)
        read();
    else
        onWorker(read);
    return content;
}

void DocumentLoad::onWorker(const std::function<void()> &work, QObject *moved) {
    QThread *worker = QThread::create(work);
    // Done before the start, while the object still belongs to the calling thread, so that the
    // work finds it on its own side.
    if (moved) moved->moveToThread(worker);
    QEventLoop wait;
    // `wait` lives in the calling thread, so the signal from the worker is queued: a worker that
    // ends before exec() begins still ends the loop.
    QObject::connect(worker, &QThread::finished, &wait, &QEventLoop::quit);
    ++g_underWay;
    worker->start();
    {
        // The window repaints meanwhile; keys and clicks wait for the new text.
        HeldInput held;
        wait.exec();
        // The loop can also end early, when the application is asked to quit. Joining here keeps
        // the captured references valid until the work is over, and the thread must have ended
        // before it is deleted.
        worker->wait();
    }
    --g_underWay;
    delete worker;
}
