#pragma once
// Lays a long document out in short slices on the event loop, so its window paints and
// takes input while the text further down is still being laid out.
#include <QBasicTimer>
#include <QObject>
#include <QPointer>
#include <functional>

class QTextDocument;

class BackgroundLayout : public QObject {
  public:
    // `done` runs once the whole document is laid out (at once when it already is, or when
    // finish() is called), never after the document or this object is gone.
    BackgroundLayout(QTextDocument &doc, std::function<void()> done, QObject *parent = nullptr);
    bool running() const { return timer_.isActive(); }
    // Lays out what is left now and runs `done`.
    void finish();
    // Stops without running `done`.
    void cancel();
    // Longer slices, for input that waits for the end: the rest is laid out sooner, the
    // event loop still runs between slices.
    void hurry() { sliceMs_ = kHurriedSliceMs; }

  protected:
    void timerEvent(QTimerEvent *e) override;
    // Holds back the document layout's own lazy steps, which grow to 200,000 characters at a
    // time: one of them would keep the window from painting for a quarter of a second.
    bool eventFilter(QObject *watched, QEvent *e) override;

  private:
    // Lays out up to `position`; true when the end is reached.
    bool layOutTo(int position);
    void stop();

    QPointer<QTextDocument> doc_;
    std::function<void()> done_;
    QBasicTimer timer_;
    int position_ = 0;
    // One slice lays out paragraphs for about this long; the event loop runs in between.
    static constexpr qint64 kSliceMs = 15;
    static constexpr qint64 kHurriedSliceMs = 50;
    qint64 sliceMs_ = kSliceMs;
};
