#pragma once
// The caret stops blinking after ten seconds without a key or a click, as the desktop's own
// text fields do, and stays drawn; the next key or click makes it blink again. A focused
// note left alone then sleeps instead of waking for every blink.
#include <QBasicTimer>
#include <QObject>

class CaretRest : public QObject {
  public:
    static constexpr int kIdleMs = 10000;
    // Watches the application's input from now on; the caret rests after `idleMs`.
    explicit CaretRest(int idleMs = kIdleMs, QObject *parent = nullptr);
    ~CaretRest() override;
    bool resting() const { return flashTime_ > 0; }

  protected:
    bool eventFilter(QObject *watched, QEvent *e) override;
    void timerEvent(QTimerEvent *e) override;

  private:
    void wake();

    const int idleMs_;
    QBasicTimer idle_;
    int flashTime_ = 0; // the desktop's flash time while the caret rests
};
