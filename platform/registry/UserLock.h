#pragma once
// A lock shared by all processes of the user: a lock file beside the registry store. A lock
// left by a process that died is taken over.
#include <QLockFile>
#include <QString>
#include <memory>

class UserLock {
  public:
    // A live note holds the lock for milliseconds; waiting longer than this means something
    // is wrong, and a note's start must not stall on it.
    static constexpr int kDefaultTimeoutMs = 2000;

    // Waits up to `timeoutMs` for the lock named `name` ("registry", "reopen"). A lock that
    // can never be taken (a folder or other non-file in the lock file's place, a folder that
    // cannot be written) fails at once; either failure is told on standard error.
    explicit UserLock(const QString &name, int timeoutMs = kDefaultTimeoutMs);
    ~UserLock();
    UserLock(const UserLock &) = delete;
    UserLock &operator=(const UserLock &) = delete;
    bool isLocked() const { return locked_; }

  private:
    std::unique_ptr<QLockFile> file_;
    bool locked_ = false;
};
