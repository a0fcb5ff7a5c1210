/* mapwait: time from fork to the first mapped top-level window of a program, on the X display of
 * $DISPLAY (without a window manager, so the program's own window is a child of the root).
 *
 *   mapwait [-n RUNS] [-s SETTLE_MS] [-p PREPARE] [-m PIDFILE] -- PROGRAM ARGS...
 *
 * Selects SubstructureNotify on the root before forking, so no map can be missed, and
 * timestamps the first MapNotify of a non-override-redirect window after exec, and the
 * first paint of such a window (its first XDamage report once mapped: a program that maps
 * its window before it has loaded its content paints only after loading). Prints one line
 * "MAP PAINT" per run (milliseconds) and then "median MAP PAINT". The program is ended with SIGTERM
 * (then SIGKILL) after SETTLE_MS; with -m its pid is written to PIDFILE and it is left
 * running (one run), for memory and idle measurements. PREPARE is a shell command run
 * before each run, outside the timing (to reset a program's saved state). */
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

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

/* A window may go before its damage object is made, and input-only windows take none
 * (BadMatch): neither is a reason to stop measuring. */
static int ignoreErrors(Display *, XErrorEvent *) {
    return 0;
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

struct Times {
    double map = -1;   // first MapNotify of a top-level window
    double paint = -1; // first damage to a mapped top-level window: its first paint
};

/* One run; a time stays -1 on a timeout (10 s) or when the program died first. */
static Times run_once(Display *dpy, int damageEvent, char **argv, pid_t *child) {
    XSync(dpy, True); /* drop what earlier runs left behind */
    Times t;
    const double start = now_ms();
    pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[0], argv);
        _exit(127);
    }
    *child = pid;
    std::vector<Window> mapped;
    int fd = ConnectionNumber(dpy);
    while (now_ms() - start < 10000) {
        while (XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
            if (e.type == CreateNotify && !e.xcreatewindow.override_redirect) {
                /* Watched from its creation on, so no paint after the map is missed. */
                XDamageCreate(dpy, e.xcreatewindow.window, XDamageReportNonEmpty);
            } else if (e.type == MapNotify && !e.xmap.override_redirect) {
                if (t.map < 0) t.map = now_ms() - start;
                mapped.push_back(e.xmap.window);
            } else if (e.type == damageEvent + XDamageNotify) {
                const Window w = reinterpret_cast<XDamageNotifyEvent &>(e).drawable;
                if (std::find(mapped.begin(), mapped.end(), w) != mapped.end()) {
                    t.paint = now_ms() - start;
                    return t;
                }
            }
        }
        if (waitpid(pid, NULL, WNOHANG) == pid) return t;
        struct pollfd p = {fd, POLLIN, 0};
        poll(&p, 1, 5);
    }
    return t;
}

static double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

int main(int argc, char **argv) {
    int runs = 10, settle = 300;
    const char *pidfile = NULL, *prepare = NULL;
    int opt;
    while ((opt = getopt(argc, argv, "+n:s:m:p:")) != -1) {
        if (opt == 'n')
            runs = atoi(optarg);
        else if (opt == 's')
            settle = atoi(optarg);
        else if (opt == 'm')
            pidfile = optarg, runs = 1;
        else if (opt == 'p')
            prepare = optarg;
        else
            return 2;
    }
    if (optind < argc && strcmp(argv[optind], "--") == 0) ++optind;
    if (optind >= argc) {
        fprintf(stderr,
                "usage: mapwait [-n RUNS] [-s SETTLE_MS] [-p PREPARE] [-m PIDFILE] -- PROGRAM "
                "ARGS...\n");
        return 2;
    }
    Display *dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "mapwait: cannot open the display\n");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);
    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(dpy, &damageEvent, &damageError)) {
        fprintf(stderr, "mapwait: the display has no DAMAGE extension\n");
        return 2;
    }
    XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
    std::vector<double> maps, paints;
    for (int i = 0; i < runs; ++i) {
        pid_t pid = 0;
        if (prepare && system(prepare) != 0) {
            fprintf(stderr, "mapwait: %s failed\n", prepare);
            return 1;
        }
        const Times t = run_once(dpy, damageEvent, argv + optind, &pid);
        if (t.paint < 0) {
            fprintf(stderr, "mapwait: run %d: no window %s\n", i + 1,
                    t.map < 0 ? "mapped" : "painted");
            stop(pid);
            return 1;
        }
        printf("%.1f %.1f\n", t.map, t.paint);
        fflush(stdout);
        maps.push_back(t.map);
        paints.push_back(t.paint);
        if (pidfile) {
            FILE *f = fopen(pidfile, "w");
            if (f) fprintf(f, "%d\n", int(pid)), fclose(f);
            return 0;
        }
        usleep(useconds_t(settle) * 1000);
        stop(pid);
    }
    printf("median %.1f %.1f\n", median(maps), median(paints));
    return 0;
}
