#pragma once
// The two ways the desktop ends a note: the session manager's request to commit data before
// the session ends, and a termination request (SIGTERM on Unix). Both arrive as signals in the
// event loop; the SIGTERM handler itself only writes a byte to two socket pairs, one read by
// the event loop and one by a watcher thread. When the event loop has not taken a request up
// within kBusyGraceMs (its thread held in a long layout of the toolkit's), the watcher runs the
// work set with setEndWhileBusy and ends the process itself.
#include <QObject>
#include <functional>
#include <thread>

class QSocketNotifier;
class QSessionManager;

class SessionEvents : public QObject {
    Q_OBJECT
  public:
    // Installs the SIGTERM handler; one object per process, after the QApplication.
    explicit SessionEvents(QObject *parent = nullptr);
    ~SessionEvents() override;

    static constexpr int kBusyGraceMs = 500;
    // Runs on the watcher thread, while the event loop's thread is held elsewhere: only what
    // must outlive the process, from state that thread is not changing. Without it (null) the
    // watcher leaves every request to the event loop.
    void setEndWhileBusy(std::function<void()> work);

  signals:
    // The session manager asks for the data to be saved: the session may yet be cancelled
    // or go on (a checkpoint), so nothing may end here.
    void sessionSaving();
    void terminationRequested();

  private:
    void readSignal();
    void watch();
    QSocketNotifier *notifier_ = nullptr;
    std::thread watcher_;
};
