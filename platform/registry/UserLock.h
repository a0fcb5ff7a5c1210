#pragma once
// A lock shared by all processes of the user: a lock file beside the registry store. A lock
// left by a process that died is taken over.
#include <QLockFile>
#include <QString>
#include <memory>

class UserLock {
  public:
    // Waits up to `timeoutMs` for the lock named `name` ("registry", "reopen").
    explicit UserLock(const QString &name, int timeoutMs = 20000);
    ~UserLock();
    UserLock(const UserLock &) = delete;
    UserLock &operator=(const UserLock &) = delete;
    bool isLocked() const { return locked_; }

  private:
    std::unique_ptr<QLockFile> file_;
    bool locked_ = false;
};
