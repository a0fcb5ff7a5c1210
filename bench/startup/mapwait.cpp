/* mapwait: time from fork to the first mapped top-level window of a program, on the X display of
 * $DISPLAY (without a window manager, so the program's own window is a child of the root).
 *
 *   mapwait [-n RUNS] [-s SETTLE_MS] [-m PIDFILE] -- PROGRAM ARGS...
 *
 * Selects SubstructureNotify on the root before forking, so no map can be missed, and
 * timestamps the first MapNotify of a non-override-redirect window after exec. Prints one
 * line per run (milliseconds) and then "median N". The program is ended with SIGTERM
 * (then SIGKILL) after SETTLE_MS; with -m its pid is written to PIDFILE and it is left
 * running (one run), for memory and idle measurements. */
#include <X11/Xlib.h>

#include <algorithm>
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static void stop(pid_t pid) {
    kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, NULL, WNOHANG) == pid) return;
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, NULL, 0);
}

/* One run: -1 on a timeout (10 s) or when the program died first. */
static double run_once(Display *dpy, char **argv, pid_t *child) {
    XSync(dpy, True); /* drop what earlier runs left behind */
    double start = now_ms();
    pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[0], argv);
        _exit(127);
    }
    *child = pid;
    int fd = ConnectionNumber(dpy);
    while (now_ms() - start < 10000) {
        while (XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
            if (e.type == MapNotify && !e.xmap.override_redirect) return now_ms() - start;
        }
        if (waitpid(pid, NULL, WNOHANG) == pid) return -1;
        struct pollfd p = {fd, POLLIN, 0};
        poll(&p, 1, 5);
    }
    return -1;
}

int main(int argc, char **argv) {
    int runs = 10, settle = 300;
    const char *pidfile = NULL;
    int opt;
    while ((opt = getopt(argc, argv, "+n:s:m:")) != -1) {
        if (opt == 'n')
            runs = atoi(optarg);
        else if (opt == 's')
            settle = atoi(optarg);
        else if (opt == 'm')
            pidfile = optarg, runs = 1;
        else
            return 2;
    }
    if (optind < argc && strcmp(argv[optind], "--") == 0) ++optind;
    if (optind >= argc) {
        fprintf(stderr,
                "usage: mapwait [-n RUNS] [-s SETTLE_MS] [-m PIDFILE] -- PROGRAM ARGS...\n");
        return 2;
    }
    Display *dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "mapwait: cannot open the display\n");
        return 2;
    }
    XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
    std::vector<double> times(size_t(runs > 0 ? runs : 1));
    int done = 0;
    for (int i = 0; i < runs; ++i) {
        pid_t pid = 0;
        double t = run_once(dpy, argv + optind, &pid);
        if (t < 0) {
            fprintf(stderr, "mapwait: run %d: no window mapped\n", i + 1);
            stop(pid);
            return 1;
        }
        printf("%.1f\n", t);
        times[done++] = t;
        if (pidfile) {
            FILE *f = fopen(pidfile, "w");
            if (f) fprintf(f, "%d\n", int(pid)), fclose(f);
            return 0;
        }
        usleep(useconds_t(settle) * 1000);
        stop(pid);
    }
    std::sort(times.begin(), times.begin() + done);
    double median = done % 2 ? times[done / 2] : (times[done / 2 - 1] + times[done / 2]) / 2;
    printf("median %.1f\n", median);
    return 0;
}
