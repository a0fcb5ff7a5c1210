/*
 * Puts the caret in its place once a BackgroundLayout has laid the text out: start() hides the
 * caret, hold() queues input while the layout runs, and arrived() sets the caret and replays the
 * queue.
 */
#include "platform/editor/CaretToEnd.h"

#include "platform/editor/BackgroundLayout.h"

#include <QEvent>
#include <QTextEdit>

CaretToEnd::CaretToEnd(QTextEdit &edit, std::function<void(QEvent &)> replay)
    : edit_(edit), replay_(std::move(replay)) {}

CaretToEnd::~CaretToEnd() = default;

void CaretToEnd::start(int position) {
    // Ending an earlier run first restores the cursor width; otherwise the 0 of the hidden caret
    // would be saved as the real width.
    stop();
    position_ = position;
    caretWidth_ = edit_.cursorWidth();
    edit_.setCursorWidth(0);
    layout_ = new BackgroundLayout(
        *edit_.document(), [this] { arrived(); }, &edit_);
}

bool CaretToEnd::onItsWay() const {
    return layout_ && layout_->running();
}

void CaretToEnd::stop() {
    if (!layout_) return;
    layout_->cancel();
    // arrived() gets here from inside the layout's own timerEvent() or finish(), so a direct
    // delete would destroy an object that is still running.
    layout_->deleteLater();
    layout_ = nullptr;
    edit_.setCursorWidth(caretWidth_);
}

void CaretToEnd::arrived() {
    stop();
    QTextCursor end(edit_.document());
    end.movePosition(QTextCursor::End);
    if (position_ >= 0 && position_ < end.position()) end.setPosition(position_);
    edit_.setTextCursor(end);
    // The keys typed meanwhile, in their order; one of them may load another text, whose
    // caret the rest then wait for.
    std::vector<std::unique_ptr<QEvent>> input = std::move(held_);
    held_.clear();
    const QPointer<QTextEdit> alive(&edit_);
    // A replayed key can lead back into hold(), which appends to held_; the loop therefore walks a
    // vector of its own.
    for (auto &e : input) {
        if (!alive) return;
        replay_(*e);
    }
}

bool CaretToEnd::hold(QEvent *e) {
    if (!onItsWay()) return false;
    held_.emplace_back(e->clone());
    layout_->hurry();
    e->accept();
    return true;
}

void CaretToEnd::finish() const {
    if (onItsWay()) layout_->finish();
}
