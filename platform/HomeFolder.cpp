/*
 * Sets HOME from the user database outside Windows, and leaves it as it is when no absolute path
 * is found there.
 */
#include "platform/HomeFolder.h"

#include <QtGlobal>
#include <cstdlib>
#ifndef Q_OS_WIN
#include <pwd.h>
#include <unistd.h>
#endif

void settleHomeFolder() {
#ifndef Q_OS_WIN
    const char *home = std::getenv("HOME");
    if (home && home[0] == '/') return;
    if (const passwd *user = getpwuid(getuid()); user && user->pw_dir && user->pw_dir[0] == '/')
        setenv("HOME", user->pw_dir, 1);
#endif
}
