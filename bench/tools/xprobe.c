// SPDX-License-Identifier: GPL-3.0-or-later
// xprobe: the benchmark's own X client, so that no tool's start-up lands in a measurement.
//
//   xprobe start [--title PREFIX] [--timeout-ms MS] [--hold] -- COMMAND [ARG...]
//     Starts COMMAND in a session of its own and times, on CLOCK_MONOTONIC, from just before the
//     fork to the moment a new window (whose title starts with PREFIX, if given) appears in the
//     root's _NET_CLIENT_LIST, i.e. the window manager manages it. Prints "start_us N",
//     "pid N" and "window 0xN". Then ends the session at once, or with --hold keeps it running
//     until standard input closes (so the caller can measure it meanwhile).
//
//   xprobe click --window ID --at X,Y [--clicks N] [--hold-ms MS] [--pause-ms MS]
//                [--timeout-ms MS] [--expect KEYSYM] [--receiver X,Y]
//     Maps a receiver window, gives it the input focus, then clicks button 1 through XTest at
//     X,Y inside window ID (a negative X or Y counts from the right or bottom edge, a value
//     ending in % is a share of the width or height), holding the button down for --hold-ms as
//     a finger would. Each click is timed from the moment the button release leaves this
//     program to the moment its receiver reads the KeyPress. Prints one line per click:
//     "ok MICROSECONDS", "miss" (no key within the timeout), "wrong KEYSYM" (another key came
//     first) or "early" (the key came while the button was still down).
#define _POSIX_C_SOURCE 200809L  // clock_gettime, nanosleep, setsid, kill
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdbool.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { kMaxClients = 512 };
enum { kExitUsage = 2, kExitFailed = 1 };

static int64_t now_us(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (int64_t)ts.tv_sec * 1000000 + ts.tv_nsec / 1000;
}

static void sleep_us(int64_t us) {
    if (us <= 0) return;
    struct timespec ts = {.tv_sec = us / 1000000, .tv_nsec = (us % 1000000) * 1000};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

static void fail(const char* message) {
    fprintf(stderr, "xprobe: %s\n", message);
    exit(kExitFailed);
}

// Waits until the display has an event or `deadline_us` passes; false on timeout.
static bool wait_for_event(Display* display, int64_t deadline_us) {
    while (XPending(display) == 0) {
        const int64_t left = deadline_us - now_us();
        if (left <= 0) return false;
        struct pollfd fd = {.fd = ConnectionNumber(display), .events = POLLIN};
        const int timeout_ms = (int)((left + 999) / 1000);
        if (poll(&fd, 1, timeout_ms) < 0 && errno != EINTR) return false;
    }
    return true;
}

// ---- the window manager's client list --------------------------------------------------------

typedef struct {
    Window windows[kMaxClients];
    int count;
} ClientList;

static void read_client_list(Display* display, Atom client_list, ClientList* out) {
    out->count = 0;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = NULL;
    if (XGetWindowProperty(display, DefaultRootWindow(display), client_list, 0, kMaxClients, False,
                           XA_WINDOW, &type, &format, &count, &remaining, &data) == Success &&
        type == XA_WINDOW && format == 32 && data != NULL) {
        const unsigned long* windows = (const unsigned long*)data;  // Xlib hands 32-bit items over as longs
        for (unsigned long i = 0; i < count && out->count < kMaxClients; ++i) {
            out->windows[out->count++] = (Window)windows[i];
        }
    }
    if (data != NULL) XFree(data);
}

static bool list_has(const ClientList* list, Window window) {
    for (int i = 0; i < list->count; ++i) {
        if (list->windows[i] == window) return true;
    }
    return false;
}

static bool title_starts_with(Display* display, Window window, const char* prefix) {
    if (prefix == NULL) return true;
    bool match = false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = NULL;
    const Atom net_wm_name = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    if (XGetWindowProperty(display, window, net_wm_name, 0, 1024, False, utf8, &type, &format, &count,
                           &remaining, &data) == Success &&
        data != NULL && format == 8) {
        match = strncmp((const char*)data, prefix, strlen(prefix)) == 0;
    }
    if (data != NULL) XFree(data);
    if (match) return true;
    char* name = NULL;
    if (XFetchName(display, window, &name) && name != NULL) {
        match = strncmp(name, prefix, strlen(prefix)) == 0;
        XFree(name);
    }
    return match;
}

// A window that vanished between the list and our question is no error worth stopping for.
static int ignore_x_errors(Display* display, XErrorEvent* error) {
    (void)display;
    (void)error;
    return 0;
}

// ---- start -------------------------------------------------------------------------------------

static void end_session(pid_t pid) {
    kill(-pid, SIGTERM);
    const int64_t deadline = now_us() + 3000000;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (now_us() > deadline) {
            kill(-pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        sleep_us(10000);
    }
    // Helpers the subject forked into its session go too.
    kill(-pid, SIGKILL);
}

static void wait_until_unlisted(Display* display, Atom client_list, Window window) {
    const int64_t deadline = now_us() + 2000000;
    ClientList list;
    for (;;) {
        read_client_list(display, client_list, &list);
        if (!list_has(&list, window) || now_us() > deadline) return;
        sleep_us(10000);
    }
}

static int run_start(int argc, char** argv) {
    const char* title = NULL;
    int timeout_ms = 20000;
    bool hold = false;
    int i = 0;
    for (; i < argc; ++i) {
        if (strcmp(argv[i], "--") == 0) {
            ++i;
            break;
        } else if (strcmp(argv[i], "--title") == 0 && i + 1 < argc) {
            title = argv[++i];
        } else if (strcmp(argv[i], "--timeout-ms") == 0 && i + 1 < argc) {
            timeout_ms = atoi(argv[++i]);
        } else if (strcmp(argv[i], "--hold") == 0) {
            hold = true;
        } else {
            return kExitUsage;
        }
    }
    if (i >= argc) return kExitUsage;
    char** command = argv + i;

    Display* display = XOpenDisplay(NULL);
    if (display == NULL) fail("cannot open the display");
    XSetErrorHandler(ignore_x_errors);
    const Window root = DefaultRootWindow(display);
    const Atom client_list = XInternAtom(display, "_NET_CLIENT_LIST", False);
    const Atom wm_name = XA_WM_NAME;
    const Atom net_wm_name = XInternAtom(display, "_NET_WM_NAME", False);
    XSelectInput(display, root, PropertyChangeMask);
    ClientList before, now;
    read_client_list(display, client_list, &before);
    XSync(display, False);

    fflush(stdout);
    const int64_t started = now_us();
    const pid_t pid = fork();
    if (pid < 0) fail("fork failed");
    if (pid == 0) {
        setsid();
        // Standard output belongs to our report; the subject's chatter goes with our errors.
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execvp(command[0], command);
        _exit(127);
    }

    // New windows whose title may still arrive; watched for their name.
    ClientList watched = {.count = 0};
    Window found = None;
    const int64_t deadline = started + (int64_t)timeout_ms * 1000;
    while (found == None) {
        if (!wait_for_event(display, deadline)) break;
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != PropertyNotify) continue;
        const Atom atom = event.xproperty.atom;
        if (event.xproperty.window == root && atom == client_list) {
            read_client_list(display, client_list, &now);
            for (int k = 0; k < now.count && found == None; ++k) {
                const Window window = now.windows[k];
                if (list_has(&before, window) || list_has(&watched, window)) continue;
                if (title_starts_with(display, window, title)) {
                    found = window;
                } else if (watched.count < kMaxClients) {
                    watched.windows[watched.count++] = window;
                    XSelectInput(display, window, PropertyChangeMask);
                }
            }
        } else if ((atom == wm_name || atom == net_wm_name) && list_has(&watched, event.xproperty.window) &&
                   title_starts_with(display, event.xproperty.window, title)) {
            found = event.xproperty.window;
        }
        int status = 0;
        if (found == None && waitpid(pid, &status, WNOHANG) == pid) {
            fprintf(stderr, "xprobe: %s ended before showing a window\n", command[0]);
            XCloseDisplay(display);
            return kExitFailed;
        }
    }
    const int64_t elapsed = now_us() - started;
    if (found == None) {
        fprintf(stderr, "xprobe: no window from %s within %d ms\n", command[0], timeout_ms);
        end_session(pid);
        XCloseDisplay(display);
        return kExitFailed;
    }
    printf("start_us %lld\npid %d\nwindow 0x%lx\n", (long long)elapsed, (int)pid, (unsigned long)found);
    fflush(stdout);

    if (hold) {
        // The caller measures the running subject now; it closes our input when done.
        char buffer[256];
        while (read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
        }
    }
    end_session(pid);
    wait_until_unlisted(display, client_list, found);
    XCloseDisplay(display);
    return 0;
}

// ---- click -------------------------------------------------------------------------------------

// One coordinate of --at: pixels from the near edge, from the far edge when negative, or a
// share of `extent` when it ends in %. `end` is left after what was read.
static bool parse_offset(const char* text, int extent, int* out, const char** end) {
    char* after = NULL;
    const double value = strtod(text, &after);
    if (after == text) return false;
    if (*after == '%') {
        *out = (int)(value * extent / 100.0 + 0.5);
        ++after;
    } else {
        *out = value < 0 ? extent + (int)value : (int)value;
    }
    *end = after;
    return true;
}

// "X,Y" of --at, inside a window of the given size.
static bool parse_point(const char* text, int width, int height, int* x, int* y) {
    const char* rest = NULL;
    return parse_offset(text, width, x, &rest) && *rest == ',' && parse_offset(rest + 1, height, y, &rest) &&
           *rest == '\0';
}

static Window make_receiver(Display* display, int x, int y) {
    const int screen = DefaultScreen(display);
    const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), x, y, 240, 120, 0,
                                              BlackPixel(display, screen), WhitePixel(display, screen));
    XStoreName(display, window, "xprobe receiver");
    XSizeHints size = {.flags = USPosition | PPosition, .x = x, .y = y};
    XSetWMNormalHints(display, window, &size);
    XWMHints hints = {.flags = InputHint, .input = True};
    XSetWMHints(display, window, &hints);
    XSelectInput(display, window, KeyPressMask | KeyReleaseMask | FocusChangeMask | StructureNotifyMask);
    XMapRaised(display, window);
    return window;
}

static bool has_focus(Display* display, Window window) {
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    return focus == window;
}

static bool take_focus(Display* display, Window window) {
    // Through the window manager first, so it agrees on who is active; directly as well, so
    // the focus is ours even if it ignores the request.
    XEvent message = {0};
    message.xclient.type = ClientMessage;
    message.xclient.window = window;
    message.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = 2;  // source: pager, exempt from focus-stealing prevention
    message.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &message);
    const int64_t deadline = now_us() + 2000000;
    while (now_us() < deadline) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable) {
            XSetInputFocus(display, window, RevertToParent, CurrentTime);
            if (has_focus(display, window)) return true;
        }
        sleep_us(10000);
    }
    return false;
}

// Reads events until `deadline_us`; counts key presses on the receiver, keeping the first one's
// time and keysym.
typedef struct {
    int presses;
    int64_t first_at;
    KeySym first_keysym;
} Presses;

static void collect_presses(Display* display, Window receiver, int64_t deadline_us, bool stop_at_first,
                            Presses* presses) {
    while (wait_for_event(display, deadline_us)) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != KeyPress || event.xkey.window != receiver) continue;
        const int64_t at = now_us();
        char text[8];
        KeySym keysym = NoSymbol;
        XLookupString(&event.xkey, text, sizeof text, &keysym, NULL);
        if (presses->presses++ == 0) {
            presses->first_at = at;
            presses->first_keysym = keysym;
        }
        if (stop_at_first) return;
    }
}

static int run_click(int argc, char** argv) {
    Window target = None;
    const char* at = NULL;
    int clicks = 200, hold_ms = 0, pause_ms = 20, timeout_ms = 1000;
    int receiver_x = 1020, receiver_y = 640;
    KeySym expected = XK_a;
    for (int i = 0; i < argc; ++i) {
        const bool has_value = i + 1 < argc;
        if (strcmp(argv[i], "--window") == 0 && has_value) {
            target = (Window)strtoul(argv[++i], NULL, 0);
        } else if (strcmp(argv[i], "--at") == 0 && has_value) {
            at = argv[++i];
        } else if (strcmp(argv[i], "--clicks") == 0 && has_value) {
            clicks = atoi(argv[++i]);
        } else if (strcmp(argv[i], "--hold-ms") == 0 && has_value) {
            hold_ms = atoi(argv[++i]);
        } else if (strcmp(argv[i], "--pause-ms") == 0 && has_value) {
            pause_ms = atoi(argv[++i]);
        } else if (strcmp(argv[i], "--timeout-ms") == 0 && has_value) {
            timeout_ms = atoi(argv[++i]);
        } else if (strcmp(argv[i], "--expect") == 0 && has_value) {
            expected = XStringToKeysym(argv[++i]);
        } else if (strcmp(argv[i], "--receiver") == 0 && has_value) {
            if (sscanf(argv[++i], "%d,%d", &receiver_x, &receiver_y) != 2) return kExitUsage;
        } else {
            return kExitUsage;
        }
    }
    if (target == None || at == NULL || clicks <= 0) return kExitUsage;

    Display* display = XOpenDisplay(NULL);
    if (display == NULL) fail("cannot open the display");
    int event_base = 0, error_base = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event_base, &error_base, &major, &minor)) fail("no XTest extension");

    XWindowAttributes attributes;
    Window child = None;
    int origin_x = 0, origin_y = 0;
    if (!XGetWindowAttributes(display, target, &attributes)) fail("the target window is gone");
    XTranslateCoordinates(display, target, DefaultRootWindow(display), 0, 0, &origin_x, &origin_y, &child);
    int offset_x = 0, offset_y = 0;
    if (!parse_point(at, attributes.width, attributes.height, &offset_x, &offset_y)) return kExitUsage;
    const int click_x = origin_x + offset_x, click_y = origin_y + offset_y;
    fprintf(stderr, "xprobe: target 0x%lx at %d,%d size %dx%d; clicking %d,%d\n", (unsigned long)target,
            origin_x, origin_y, attributes.width, attributes.height, click_x, click_y);

    const Window receiver = make_receiver(display, receiver_x, receiver_y);
    if (!take_focus(display, receiver)) fail("the receiver window did not get the focus");
    // Let the window manager finish mapping and focusing before the first measured click.
    sleep_us(200000);
    collect_presses(display, receiver, now_us(), false, &(Presses){0});

    const int screen = DefaultScreen(display);
    int refocused = 0, extra = 0;
    for (int n = 0; n < clicks; ++n) {
        if (!has_focus(display, receiver)) {
            ++refocused;
            take_focus(display, receiver);
        }
        XTestFakeMotionEvent(display, screen, click_x, click_y, CurrentTime);
        XSync(display, False);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XFlush(display);
        // A key that comes while the button is down belongs to the press, not to the release.
        Presses early = {0};
        collect_presses(display, receiver, now_us() + (int64_t)hold_ms * 1000, false, &early);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XFlush(display);
        const int64_t released = now_us();

        Presses presses = {0};
        if (early.presses == 0) {
            collect_presses(display, receiver, released + (int64_t)timeout_ms * 1000, true, &presses);
        }
        if (early.presses > 0) {
            printf("early\n");
            extra += early.presses - 1;
        } else if (presses.presses == 0) {
            printf("miss\n");
        } else if (presses.first_keysym != expected) {
            const char* name = XKeysymToString(presses.first_keysym);
            printf("wrong %s\n", name != NULL ? name : "?");
        } else {
            printf("ok %lld\n", (long long)(presses.first_at - released));
        }
        // The pause drains the key release and shows up presses a single click should not cause.
        Presses late = {0};
        collect_presses(display, receiver, now_us() + (int64_t)pause_ms * 1000, false, &late);
        extra += late.presses;
    }
    fflush(stdout);
    fprintf(stderr, "xprobe: %d clicks, focus taken back %d times, %d extra key presses\n", clicks, refocused,
            extra);
    XDestroyWindow(display, receiver);
    XCloseDisplay(display);
    return 0;
}

int main(int argc, char** argv) {
    signal(SIGPIPE, SIG_IGN);
    int status = kExitUsage;
    if (argc >= 2 && strcmp(argv[1], "start") == 0) {
        status = run_start(argc - 2, argv + 2);
    } else if (argc >= 2 && strcmp(argv[1], "click") == 0) {
        status = run_click(argc - 2, argv + 2);
    }
    if (status == kExitUsage) {
        fprintf(stderr,
                "usage: xprobe start [--title PREFIX] [--timeout-ms MS] [--hold] -- COMMAND [ARG...]\n"
                "       xprobe click --window ID --at X,Y [--clicks N] [--hold-ms MS] [--pause-ms MS]\n"
                "                    [--timeout-ms MS] [--expect KEYSYM] [--receiver X,Y]\n");
    }
    return status;
}
