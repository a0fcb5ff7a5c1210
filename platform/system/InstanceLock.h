#pragma once
// Whether other notes run: one lock file per running note in a per-user folder.
#include <QString>

// True when another process of this program runs for this user. Takes this process's own
// lock on first call; a lock left by a crashed process does not count.
bool previousInstanceRunning();
// Tests point the lock folder elsewhere and forget the process's own lock.
void setInstanceLockDirectory(const QString &dir);
