#pragma once
// The two ways the desktop ends a note: the session manager's request to commit data before
// the session ends, and a termination request (SIGTERM on Unix). Both arrive as signals in the
// event loop; the SIGTERM handler itself only writes a byte to a socket pair.
#include <QObject>

class QSocketNotifier;
class QSessionManager;

class SessionEvents : public QObject {
    Q_OBJECT
  public:
    // Installs the SIGTERM handler; one object per process, after the QApplication.
    explicit SessionEvents(QObject *parent = nullptr);
    ~SessionEvents() override;

  signals:
    // The session manager asks for the data to be saved: the session may yet be cancelled
    // or go on (a checkpoint), so nothing may end here.
    void sessionSaving();
    void terminationRequested();

  private:
    void readSignal();
    QSocketNotifier *notifier_ = nullptr;
};
