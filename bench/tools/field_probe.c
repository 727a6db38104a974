// SPDX-License-Identifier: GPL-3.0-or-later
// field_probe: times an on-screen keyboard showing itself for a text field, as a touch-screen
// user meets it, for bench/shown_for_field.sh.
//
//   field_probe --keyboard TITLE --key X,Y [--put-away X,Y] [--reps N] [--hold-ms MS] [--settle-ms MS] -- COMMAND...
//
// COMMAND is the application typed into (bench/tools/field_window.py): it tells on its standard
// output where its button and entry are, when either takes the focus and what the entry holds,
// each with its CLOCK_MONOTONIC time. The keyboard's window (the largest whose title starts with
// TITLE, waited for up to 20 s) must be away (minimised or hidden)
// while the focus is on the button; if it is on screen at the start, the user puts it away first:
// a click at --put-away X,Y inside it (its own button for that), or else the window minimised. Each round, with clicks through XTest:
//   1. a click on the button; the keyboard goes away by itself (rounds where it stays are
//      reported as "stayed");
//   2. after --settle-ms, a click on the entry: "shown" is the time from the entry taking the
//      focus to the keyboard window being on screen (viewable after its MapNotify);
//   3. at once a click on the keyboard's key at X,Y (inside the window, as xprobe's --at: a
//      negative value from the far edge, a % a share of the size), held --hold-ms: "typed" is
//      the time from its being on screen to the character arriving in the entry. A click that types
//      nothing within 500 ms is clicked again and counted.
// Prints one line per round: "round N shown_us S typed_us T released_us R clicks C text TEXT" (R:
// from the last click's release to the character), or "round N failed WHY".
#define _DEFAULT_SOURCE  // usleep, clock_gettime
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <errno.h>
#include <fcntl.h>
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

enum { kExitUsage = 2, kExitFailed = 1 };
enum { kLineMax = 512 };
static const int64_t kStepTimeoutUs = 6000000;  // longer than any keyboard's going-back delay
static const int64_t kRetypeUs = 500000;
static const int kMaxClicks = 5;

static int64_t now_us(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (int64_t)ts.tv_sec * 1000000 + ts.tv_nsec / 1000;
}

static void fail(const char* message) {
    fprintf(stderr, "field_probe: %s\n", message);
    exit(kExitFailed);
}

// ---- what the application says ------------------------------------------------------------

typedef struct {
    int fd;
    char buffer[8192];
    size_t used;
} Lines;

typedef struct {
    int button_x, button_y, entry_x, entry_y;
    bool placed;
    char focus[32];        // the widget with the focus
    int64_t focus_at;      // when it took it
    char text[kLineMax];   // the entry's text
    int64_t text_at;       // when it last changed
} Application;

static void take_line(Application* app, const char* line) {
    char name[32], value[kLineMax];
    int x = 0, y = 0;
    long long at = 0;
    if (sscanf(line, "place %31s %d %d", name, &x, &y) == 3) {
        if (strcmp(name, "button") == 0) {
            app->button_x = x;
            app->button_y = y;
        } else if (strcmp(name, "entry") == 0) {
            app->entry_x = x;
            app->entry_y = y;
            app->placed = true;
        }
    } else if (sscanf(line, "focus %31s %lld", name, &at) == 2) {
        snprintf(app->focus, sizeof app->focus, "%s", name);
        app->focus_at = at;
    } else if (sscanf(line, "text entry %511s %lld", value, &at) == 2) {
        snprintf(app->text, sizeof app->text, "%s", value);
        app->text_at = at;
    }
}

// Reads what is there without blocking; false when the application has gone.
static bool read_lines(Lines* lines, Application* app) {
    for (;;) {
        const ssize_t got = read(lines->fd, lines->buffer + lines->used, sizeof lines->buffer - lines->used - 1);
        if (got == 0) return false;
        if (got < 0) return errno == EAGAIN || errno == EINTR;
        lines->used += (size_t)got;
        lines->buffer[lines->used] = '\0';
        char* start = lines->buffer;
        for (char* end; (end = strchr(start, '\n')) != NULL; start = end + 1) {
            *end = '\0';
            take_line(app, start);
        }
        lines->used -= (size_t)(start - lines->buffer);
        memmove(lines->buffer, start, lines->used);
    }
}

// ---- the keyboard window ------------------------------------------------------------------

static bool title_starts_with(Display* display, Window window, const char* prefix) {
    bool match = false;
    char* name = NULL;
    if (XFetchName(display, window, &name) && name != NULL) {
        match = strncmp(name, prefix, strlen(prefix)) == 0;
        XFree(name);
    }
    return match;
}

// The largest window titled PREFIX among the root's children and their children (a window
// manager's frames hold the clients): mapped or not, since a keyboard may start away.
static Window find_by_title(Display* display, const char* prefix) {
    Window found = None;
    long found_area = 0;
    Window root = None, parent = None, *children = NULL;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return None;
    for (unsigned int i = 0; i < count; ++i) {
        Window* inner = NULL;
        unsigned int inner_count = 0;
        XQueryTree(display, children[i], &root, &parent, &inner, &inner_count);
        for (unsigned int j = 0; j <= inner_count; ++j) {
            const Window window = j < inner_count ? inner[j] : children[i];
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(display, window, &attributes) || attributes.override_redirect) continue;
            const long area = (long)attributes.width * attributes.height;
            if (area > found_area && title_starts_with(display, window, prefix)) {
                found = window;
                found_area = area;
            }
        }
        if (inner != NULL) XFree(inner);
    }
    if (children != NULL) XFree(children);
    return found;
}

static int ignore_x_errors(Display* display, XErrorEvent* error) {
    (void)display;
    (void)error;
    return 0;
}

typedef struct {
    Display* display;
    Window keyboard;
    bool mapped;
    // When it was first seen viewable (its frame mapped too) after its latest MapNotify; 0 before.
    int64_t shown_at;
    Lines lines;
    Application app;
} Probe;

// Takes in X events and the application's lines until `done` holds or the deadline passes.
static bool wait_until(Probe* probe, int64_t deadline_us, bool (*done)(const Probe*)) {
    for (;;) {
        while (XPending(probe->display) > 0) {
            XEvent event;
            XNextEvent(probe->display, &event);
            if (event.type == MapNotify && event.xmap.window == probe->keyboard) {
                probe->mapped = true;
                probe->shown_at = 0;
            } else if (event.type == UnmapNotify && event.xunmap.window == probe->keyboard) {
                probe->mapped = false;
            }
        }
        // A window manager maps its frame around the window after the window itself.
        bool looking = probe->mapped && probe->shown_at == 0;
        if (looking) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(probe->display, probe->keyboard, &attributes) &&
                attributes.map_state == IsViewable) {
                probe->shown_at = now_us();
                looking = false;
            }
        }
        if (!read_lines(&probe->lines, &probe->app)) fail("the application ended");
        if (done(probe)) return true;
        const int64_t left = deadline_us - now_us();
        if (left <= 0) return false;
        struct pollfd fds[2] = {{.fd = ConnectionNumber(probe->display), .events = POLLIN},
                                {.fd = probe->lines.fd, .events = POLLIN}};
        const int timeout_ms = looking ? 0 : (int)((left + 999) / 1000);
        if (poll(fds, 2, timeout_ms) < 0 && errno != EINTR) return false;
        if (looking) usleep(200);
    }
}

static bool never(const Probe* probe) {
    (void)probe;
    return false;
}
static bool is_placed(const Probe* probe) { return probe->app.placed; }
static bool is_hidden(const Probe* probe) { return !probe->mapped; }
static bool on_button(const Probe* probe) { return strcmp(probe->app.focus, "button") == 0; }
static bool shown_for_entry(const Probe* probe) {
    return strcmp(probe->app.focus, "entry") == 0 && probe->mapped && probe->shown_at != 0;
}
static bool typed(const Probe* probe) { return probe->app.text[0] != '\0' && strcmp(probe->app.text, "-") != 0; }

static void pause_us(Probe* probe, int64_t us) { wait_until(probe, now_us() + us, never); }

// Returns when the release left.
static int64_t click_at(Probe* probe, int x, int y, int hold_ms) {
    XTestFakeMotionEvent(probe->display, DefaultScreen(probe->display), x, y, CurrentTime);
    XTestFakeButtonEvent(probe->display, 1, True, CurrentTime);
    XFlush(probe->display);
    pause_us(probe, (int64_t)hold_ms * 1000);
    XTestFakeButtonEvent(probe->display, 1, False, CurrentTime);
    XFlush(probe->display);
    return now_us();
}

// One coordinate of --key: as xprobe's --at.
static int offset_in(const char* text, int extent, const char** end) {
    char* after = NULL;
    const double value = strtod(text, &after);
    int out = value < 0 ? extent + (int)value : (int)value;
    if (*after == '%') {
        out = (int)(value * extent / 100.0 + 0.5);
        ++after;
    }
    *end = after;
    return out;
}

// A place inside the keyboard, on the screen now: it may have moved off the field as it came.
static bool point_on_screen(Probe* probe, const char* key, int* x, int* y) {
    XWindowAttributes attributes;
    Window child = None;
    int origin_x = 0, origin_y = 0;
    if (!XGetWindowAttributes(probe->display, probe->keyboard, &attributes)) return false;
    XTranslateCoordinates(probe->display, probe->keyboard, DefaultRootWindow(probe->display), 0, 0, &origin_x,
                          &origin_y, &child);
    const char* rest = key;
    *x = origin_x + offset_in(rest, attributes.width, &rest);
    if (*rest != ',') return false;
    *y = origin_y + offset_in(rest + 1, attributes.height, &rest);
    return true;
}

// Why a round went wrong, for the log: the server's pointer and modifier state and the focus.
static void tell_state(Probe* probe, int round) {
    Window root = None, child = None, focus = None;
    int root_x = 0, root_y = 0, x = 0, y = 0, revert = 0;
    unsigned int mask = 0;
    XQueryPointer(probe->display, DefaultRootWindow(probe->display), &root, &child, &root_x, &root_y, &x, &y, &mask);
    XGetInputFocus(probe->display, &focus, &revert);
    fprintf(stderr, "field_probe: round %d went wrong: pointer at %d,%d over 0x%lx, buttons and modifiers 0x%x, focus 0x%lx\n",
            round, root_x, root_y, (unsigned long)child, mask, (unsigned long)focus);
}

static void round_once(Probe* probe, int round, const char* key, int hold_ms, int settle_ms) {
    click_at(probe, probe->app.button_x, probe->app.button_y, 20);
    if (!wait_until(probe, now_us() + kStepTimeoutUs, on_button)) {
        printf("round %d failed the button did not take the focus\n", round);
        return;
    }
    if (!wait_until(probe, now_us() + kStepTimeoutUs, is_hidden)) {
        printf("round %d failed stayed\n", round);
        return;
    }
    pause_us(probe, (int64_t)settle_ms * 1000);
    probe->app.text[0] = '\0';
    // A tap: the button is up again before either keyboard shows, so the user's hand is free.
    click_at(probe, probe->app.entry_x, probe->app.entry_y, 0);
    if (!wait_until(probe, now_us() + kStepTimeoutUs, shown_for_entry)) {
        printf("round %d failed not shown (focus on %s)\n", round, probe->app.focus);
        tell_state(probe, round);
        return;
    }
    const int64_t shown_us = probe->shown_at - probe->app.focus_at;
    int clicks = 0;
    int64_t released = 0;
    while (clicks < kMaxClicks) {
        int x = 0, y = 0;
        if (!point_on_screen(probe, key, &x, &y)) break;
        ++clicks;
        fprintf(stderr, "field_probe: round %d click %d on the key at %d,%d, %lld us after it showed\n", round,
                clicks, x, y, (long long)(now_us() - probe->shown_at));
        released = click_at(probe, x, y, hold_ms);
        if (wait_until(probe, now_us() + kRetypeUs, typed)) break;
    }
    if (!typed(probe)) {
        printf("round %d failed nothing typed after %d clicks\n", round, clicks);
        tell_state(probe, round);
        return;
    }
    printf("round %d shown_us %lld typed_us %lld released_us %lld clicks %d text %s\n", round, (long long)shown_us,
           (long long)(probe->app.text_at - probe->shown_at), (long long)(probe->app.text_at - released), clicks,
           probe->app.text);
    fflush(stdout);
}

static pid_t spawn(char** command, int* out_fd) {
    int fds[2];
    if (pipe(fds) != 0) fail("no pipe");
    const pid_t pid = fork();
    if (pid < 0) fail("cannot fork");
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        execvp(command[0], command);
        _exit(127);
    }
    close(fds[1]);
    fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    *out_fd = fds[0];
    return pid;
}

int main(int argc, char** argv) {
    signal(SIGPIPE, SIG_IGN);
    Probe probe = {0};
    const char* key = NULL;
    const char* title = NULL;
    const char* put_away = NULL;
    int rounds = 20, hold_ms = 30, settle_ms = 300;
    char** command = NULL;
    for (int i = 1; i < argc; ++i) {
        const bool has_value = i + 1 < argc;
        if (strcmp(argv[i], "--keyboard") == 0 && has_value) {
            title = argv[++i];
        } else if (strcmp(argv[i], "--put-away") == 0 && has_value) {
            put_away = argv[++i];
        } else if (strcmp(argv[i], "--key") == 0 && has_value) {
            key = argv[++i];
        } else if (strcmp(argv[i], "--reps") == 0 && has_value) {
            rounds = atoi(argv[++i]);
        } else if (strcmp(argv[i], "--hold-ms") == 0 && has_value) {
            hold_ms = atoi(argv[++i]);
        } else if (strcmp(argv[i], "--settle-ms") == 0 && has_value) {
            settle_ms = atoi(argv[++i]);
        } else if (strcmp(argv[i], "--") == 0 && i + 1 < argc) {
            command = argv + i + 1;
            break;
        } else {
            break;
        }
    }
    if (title == NULL || key == NULL || command == NULL) {
        fprintf(stderr, "usage: field_probe --keyboard TITLE --key X,Y [--put-away X,Y] [--reps N] [--hold-ms MS]"
                        " [--settle-ms MS]"
                        " -- COMMAND...\n");
        return kExitUsage;
    }
    probe.display = XOpenDisplay(NULL);
    if (probe.display == NULL) fail("cannot open the display");
    int event_base = 0, error_base = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(probe.display, &event_base, &error_base, &major, &minor)) fail("no XTest extension");
    XSetErrorHandler(ignore_x_errors);  // a window that went between two questions
    for (const int64_t deadline = now_us() + 20000000; probe.keyboard == None; usleep(50000)) {
        probe.keyboard = find_by_title(probe.display, title);
        if (now_us() > deadline) fail("no keyboard window with that title");
    }
    // Its first paints and the accessibility set-up are over.
    usleep(1500000);
    XSelectInput(probe.display, probe.keyboard, StructureNotifyMask);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(probe.display, probe.keyboard, &attributes)) fail("the keyboard window is gone");
    probe.mapped = attributes.map_state != IsUnmapped;

    const pid_t application = spawn(command, &probe.lines.fd);
    if (!wait_until(&probe, now_us() + 20000000, is_placed)) fail("the application did not tell where its fields are");
    // The user puts a keyboard that is up away first; from then on it comes and goes by itself.
    if (probe.mapped) {
        int x = 0, y = 0;
        if (put_away != NULL && point_on_screen(&probe, put_away, &x, &y)) {
            click_at(&probe, x, y, 20);
        } else {
            XIconifyWindow(probe.display, probe.keyboard, DefaultScreen(probe.display));
            XFlush(probe.display);
        }
        if (!wait_until(&probe, now_us() + kStepTimeoutUs, is_hidden)) fail("the keyboard could not be minimised");
    }
    for (int round = 1; round <= rounds; ++round) round_once(&probe, round, key, hold_ms, settle_ms);
    kill(application, SIGTERM);
    waitpid(application, NULL, 0);
    XCloseDisplay(probe.display);
    return 0;
}
