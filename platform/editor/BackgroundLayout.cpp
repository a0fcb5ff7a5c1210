#include "platform/editor/BackgroundLayout.h"

#include <QAbstractEventDispatcher>
#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimerEvent>

namespace {
// Paragraphs are laid out in steps of about this many characters (a paragraph is laid out
// whole, however long).
constexpr int kStep = 2000;
// The document layout steps on a timer of this interval; its other timers have none.
constexpr int kLazyStepInterval = 10;
} // namespace

BackgroundLayout::BackgroundLayout(QTextDocument &doc, std::function<void()> done, QObject *parent)
    : QObject(parent), doc_(&doc), done_(std::move(done)) {
    doc.documentLayout()->installEventFilter(this);
    timer_.start(0, this);
}

void BackgroundLayout::stop() {
    timer_.stop();
    if (doc_) doc_->documentLayout()->removeEventFilter(this);
}

void BackgroundLayout::cancel() {
    stop();
}

bool BackgroundLayout::eventFilter(QObject *watched, QEvent *e) {
    if (e->type() != QEvent::Timer || !timer_.isActive()) return false;
    const int id = static_cast<QTimerEvent *>(e)->timerId();
    const auto *dispatcher = QAbstractEventDispatcher::instance(watched->thread());
    if (!dispatcher) return false;
    for (const QAbstractEventDispatcher::TimerInfo &t : dispatcher->registeredTimers(watched))
        if (t.timerId == id) return t.interval == kLazyStepInterval;
    return false;
}

bool BackgroundLayout::layOutTo(int position) {
    if (!doc_) return true;
    const int last = doc_->characterCount() - 1;
    const QTextBlock block = doc_->findBlock(std::min(position, last));
    // A paragraph's bounding rectangle needs the layout of every paragraph above it. The
    // paragraph is laid out whole, so the next step starts after it: asked again, a long
    // paragraph would measure all its lines once more.
    doc_->documentLayout()->blockBoundingRect(block);
    position_ = std::max(std::min(position, last), block.position() + block.length() - 1);
    return position_ >= last;
}

void BackgroundLayout::timerEvent(QTimerEvent *e) {
    if (e->timerId() != timer_.timerId()) {
        QObject::timerEvent(e);
        return;
    }
    QElapsedTimer slice;
    slice.start();
    while (slice.elapsed() < sliceMs_) {
        if (layOutTo(position_ + kStep)) {
            stop();
            if (doc_ && done_) done_();
            return;
        }
    }
}

void BackgroundLayout::finish() {
    if (!timer_.isActive()) return;
    stop();
    if (!doc_) return;
    layOutTo(doc_->characterCount());
    if (done_) done_();
}
