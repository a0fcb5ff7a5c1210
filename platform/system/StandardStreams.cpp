/*
 * Goes through descriptors 0 to 2 and fills those that fcntl reports as closed.
 */
#include "platform/system/StandardStreams.h"

#include <QtGlobal>
#ifndef Q_OS_WIN
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

void openMissingStandardStreams() {
#ifndef Q_OS_WIN
    // Ascending order matters: with 0 and 1 both closed, 0 is filled first, so the open for 1 gets
    // 1.
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free number is the closed one itself.
        const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened != fd && opened >= 0) close(opened);
    }
#endif
}
