/* mapwait: time from fork to the first mapped top-level window of a program, on the X display of
 * $DISPLAY (without a window manager, so the program's own window is a child of the root).
 *
 *   mapwait [-n RUNS] [-s SETTLE_MS] [-p PREPARE] [-m PIDFILE] [-r] [-k CHAR | -a CHAR] -- PROGRAM
 * ARGS...
 *
 * Selects SubstructureNotify on the root before forking, so no map can be missed, and
 * timestamps the first MapNotify of a non-override-redirect window after exec, and the
 * first paint of such a window (its first XDamage report once mapped: a program that maps
 * its window before it has loaded its content paints only after loading). Prints one line
 * "MAP PAINT" per run (milliseconds) and then "median MAP PAINT". The program is ended with SIGTERM
 * (then SIGKILL) after SETTLE_MS; with -m its pid is written to PIDFILE and it is left
 * running (one run), for memory and idle measurements. PREPARE is a shell command run
 * before each run, outside the timing (to reset a program's saved state).
 *
 * With -r the run goes on after the first paint: the window is pinged (_NET_WM_PING, which
 * a Qt window answers from its event loop) one ping at a time, until the program has gone
 * quiet (see probe). Each line then has five figures,
 * "MAP PAINT READY BLOCKED SETTLED": READY is the first answer after the first paint (the
 * event loop runs), BLOCKED the longest time a ping waited for its answer (the longest the
 * event loop was busy), SETTLED the last paint before the program went quiet (the text is
 * read, laid out and drawn). With -k CHAR as well, the character is typed into the window
 * (a key press and release sent to it) as soon as it first answers: SETTLED is then when
 * the typed character is drawn and the program has gone quiet. With -a CHAR instead, the
 * character is typed five times once the program has gone quiet, each time once the one
 * before is drawn and the program is quiet again, and a line "keys K1 ... K5 BLOCKED" follows:
 * the time from each key to its drawing (its first paint wider than a caret, since the
 * blinking caret paints a few pixels of its own) and the longest a ping waited meanwhile. */
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

#include <algorithm>
#include <dirent.h>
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
    double map = -1;          // first MapNotify of a top-level window
    double paint = -1;        // first damage to a mapped top-level window: its first paint
    double ready = -1;        // with -r: the first ping answered after the first paint
    double blocked = 0;       // with -r: the longest a ping waited for its answer
    double settled = -1;      // with -r: the last paint
    std::vector<double> keys; // with -a: each key to its drawing
    double keysBlocked = 0;   // with -a: the longest a ping waited while they were typed
};

static bool respond = false;          /* -r */
static const char *typed = NULL;      /* -k */
static const char *typedAfter = NULL; /* -a */
static const int kAfterKeys = 5;
static Atom wmProtocols, netWmPing;

static void ping(Display *dpy, Window w, long serial) {
    XEvent e = {};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = wmProtocols;
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(netWmPing);
    e.xclient.data.l[1] = serial;
    e.xclient.data.l[2] = long(w);
    XSendEvent(dpy, w, False, NoEventMask, &e);
    XFlush(dpy);
}

static void typeKey(Display *dpy, Window w, const char *key) {
    const KeySym sym = XStringToKeysym(key);
    XEvent e = {};
    e.xkey.display = dpy;
    e.xkey.window = w;
    e.xkey.root = DefaultRootWindow(dpy);
    e.xkey.time = CurrentTime;
    e.xkey.same_screen = True;
    e.xkey.keycode = XKeysymToKeycode(dpy, sym == NoSymbol ? XK_x : sym);
    e.type = KeyPress;
    XSendEvent(dpy, w, True, KeyPressMask, &e);
    e.type = KeyRelease;
    XSendEvent(dpy, w, True, KeyReleaseMask, &e);
    XFlush(dpy);
}

/* CPU time of every thread of PID so far, in ms. */
static double cpu_ms(pid_t pid) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/task", int(pid));
    DIR *dir = opendir(path);
    if (!dir) return 0;
    double total = 0;
    while (const dirent *task = readdir(dir)) {
        if (task->d_name[0] == '.') continue;
        char stat[96];
        snprintf(stat, sizeof stat, "%s/%s/schedstat", path, task->d_name);
        FILE *f = fopen(stat, "r");
        unsigned long long ns = 0;
        if (f) {
            if (fscanf(f, "%llu", &ns) != 1) ns = 0;
            fclose(f);
        }
        total += ns / 1e6;
    }
    closedir(dir);
    return total;
}

/* With -a, after the program has gone quiet: see the top. */
static void typeAfter(Display *dpy, int damageEvent, Window w, pid_t pid, Times &t) {
    long serial = 1000000;
    int fd = ConnectionNumber(dpy);
    for (int k = 0; k < kAfterKeys; ++k) {
        const double typedAt = now_ms();
        typeKey(dpy, w, typedAfter);
        double sent = now_ms(), lastPaint = typedAt, drawn = -1;
        ping(dpy, w, ++serial);
        bool waiting = true;
        while (now_ms() - typedAt < 30000) {
            while (XPending(dpy)) {
                XEvent e;
                XNextEvent(dpy, &e);
                const double now = now_ms();
                if (e.type == damageEvent + XDamageNotify) {
                    auto &d = reinterpret_cast<XDamageNotifyEvent &>(e);
                    XDamageSubtract(dpy, d.damage, None, None);
                    if (d.area.width > 8) {
                        if (drawn < 0) drawn = now - typedAt;
                        lastPaint = now;
                    }
                } else if (e.type == ClientMessage && e.xclient.message_type == wmProtocols &&
                           Atom(e.xclient.data.l[0]) == netWmPing &&
                           e.xclient.data.l[1] == serial) {
                    t.keysBlocked = std::max(t.keysBlocked, now - sent);
                    waiting = false;
                }
            }
            const double now = now_ms();
            if (drawn >= 0 && !waiting && now - lastPaint >= 300) break;
            if (!waiting && now - sent >= 2) {
                ping(dpy, w, ++serial);
                sent = now;
                waiting = true;
            }
            if (waitpid(pid, NULL, WNOHANG) == pid) return;
            struct pollfd p = {fd, POLLIN, 0};
            poll(&p, 1, 1);
        }
        t.keys.push_back(drawn);
    }
}

/* After the first paint of window W (-r): pings W, one ping at a time, until it has answered,
 * has not painted for half a second and has used less than a tenth of that half second's
 * CPU time (a document built on another thread, or laid out on timers, counts as busy),
 * or 120 s have passed. */
static void probe(Display *dpy, int damageEvent, Window w, double start, pid_t pid, Times &t) {
    long serial = 1;
    double sent = now_ms(), lastPaint = sent;
    bool waiting = true;
    /* CPU samples every 50 ms; the one half a second back is the quiet test's base. */
    std::vector<std::pair<double, double>> samples{{sent, cpu_ms(pid)}};
    ping(dpy, w, serial);
    int fd = ConnectionNumber(dpy);
    while (now_ms() - start < 120000) {
        while (XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
            const double now = now_ms();
            if (e.type == damageEvent + XDamageNotify) {
                XDamageSubtract(dpy, reinterpret_cast<XDamageNotifyEvent &>(e).damage, None, None);
                lastPaint = now;
            } else if (e.type == ClientMessage && e.xclient.message_type == wmProtocols &&
                       Atom(e.xclient.data.l[0]) == netWmPing && e.xclient.data.l[1] == serial) {
                t.blocked = std::max(t.blocked, now - sent);
                if (t.ready < 0) {
                    t.ready = now - start;
                    if (typed) typeKey(dpy, w, typed);
                }
                waiting = false;
            }
        }
        const double now = now_ms();
        if (now - samples.back().first >= 50) {
            samples.emplace_back(now, cpu_ms(pid));
            const auto base = std::find_if(samples.rbegin(), samples.rend(),
                                           [&](const auto &s) { return now - s.first >= 500; });
            if (!waiting && now - lastPaint >= 500 && base != samples.rend() &&
                samples.back().second - base->second < 50)
                break;
        }
        if (!waiting && now - sent >= 2) {
            ping(dpy, w, ++serial);
            sent = now;
            waiting = true;
        }
        if (waitpid(pid, NULL, WNOHANG) == pid) break;
        struct pollfd p = {fd, POLLIN, 0};
        poll(&p, 1, 1);
    }
    t.settled = lastPaint - start;
    if (typedAfter) typeAfter(dpy, damageEvent, w, pid, t);
}

/* One run; a time stays -1 on a timeout (120 s) or when the program died first. */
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
    while (now_ms() - start < 120000) {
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
                    if (respond) {
                        XDamageSubtract(dpy, reinterpret_cast<XDamageNotifyEvent &>(e).damage, None,
                                        None);
                        probe(dpy, damageEvent, w, start, pid, t);
                    }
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
    while ((opt = getopt(argc, argv, "+n:s:m:p:rk:a:")) != -1) {
        if (opt == 'n')
            runs = atoi(optarg);
        else if (opt == 's')
            settle = atoi(optarg);
        else if (opt == 'm')
            pidfile = optarg, runs = 1;
        else if (opt == 'p')
            prepare = optarg;
        else if (opt == 'r')
            respond = true;
        else if (opt == 'k')
            typed = optarg, respond = true;
        else if (opt == 'a')
            typedAfter = optarg, respond = true;
        else
            return 2;
    }
    if (optind < argc && strcmp(argv[optind], "--") == 0) ++optind;
    if (optind >= argc) {
        fprintf(stderr, "usage: mapwait [-n RUNS] [-s SETTLE_MS] [-p PREPARE] [-m PIDFILE] [-r] "
                        "[-k CHAR | -a CHAR] -- "
                        "PROGRAM "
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
    wmProtocols = XInternAtom(dpy, "WM_PROTOCOLS", False);
    netWmPing = XInternAtom(dpy, "_NET_WM_PING", False);
    /* StructureNotify: a Qt window sends its ping answers to the root with that mask. */
    XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask | StructureNotifyMask);
    std::vector<double> maps, paints, readies, blocks, settles;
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
        if (respond && t.ready < 0) {
            fprintf(stderr, "mapwait: run %d: no answer to a ping\n", i + 1);
            stop(pid);
            return 1;
        }
        if (respond)
            printf("%.1f %.1f %.1f %.1f %.1f\n", t.map, t.paint, t.ready, t.blocked, t.settled);
        if (typedAfter) {
            printf("keys");
            for (double k : t.keys)
                printf(" %.1f", k);
            printf(" %.1f\n", t.keysBlocked);
        } else
            printf("%.1f %.1f\n", t.map, t.paint);
        fflush(stdout);
        maps.push_back(t.map);
        paints.push_back(t.paint);
        readies.push_back(t.ready);
        blocks.push_back(t.blocked);
        settles.push_back(t.settled);
        if (pidfile) {
            FILE *f = fopen(pidfile, "w");
            if (f) fprintf(f, "%d\n", int(pid)), fclose(f);
            return 0;
        }
        usleep(useconds_t(settle) * 1000);
        stop(pid);
    }
    if (respond)
        printf("median %.1f %.1f %.1f %.1f %.1f\n", median(maps), median(paints), median(readies),
               median(blocks), median(settles));
    else
        printf("median %.1f %.1f\n", median(maps), median(paints));
    return 0;
}
