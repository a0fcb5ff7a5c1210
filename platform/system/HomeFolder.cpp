/*
 * Corrects the environment variables themselves, so that later lookups in this process and the
 * programs it starts see the same folders.
 */
#include "platform/system/HomeFolder.h"

#include <QtGlobal>
#include <cstdlib>
#ifndef Q_OS_WIN
#include <pwd.h>
#include <unistd.h>
#endif

void settleUserFolders() {
#ifndef Q_OS_WIN
    const char *home = std::getenv("HOME");
    if (!home || home[0] != '/') {
        // When the user database gives no absolute folder either, HOME stays as it was.
        if (const passwd *user = getpwuid(getuid()); user && user->pw_dir && user->pw_dir[0] == '/')
            setenv("HOME", user->pw_dir, 1);
    }
    for (const char *base : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
                             "XDG_RUNTIME_DIR"}) {
        const char *value = std::getenv(base);
        // An empty value is unset too, since its first character is the terminating zero.
        if (value && value[0] != '/') unsetenv(base);
    }
#endif
}
