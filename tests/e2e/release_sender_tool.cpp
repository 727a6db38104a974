// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the early click path on a real X server: for each case it presses
// the pointer button through XTest (over a window of its own that takes no
// focus), arms a plan typing one letter for that press as the keyboard does
// at a key's press, does what the case names, releases the button and prints
// whether the letter went out early. The letters that did arrive in the
// focused terminal.
//
//   quorvane_release_sender_tool
// Prints "<case> sent" or "<case> held" per case, then "asked N", how many
// releases asked the server where the pointer was; or "unavailable".
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include "platform/key_plan.h"
#include "platform/x11/release_sender.h"

using namespace quorvane;

namespace {

// Long enough for the sender's thread to have read every event before the next step.
void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(60)); }

KeyPlan planFor(Display* display, KeySym keysym) {
    KeyPlan plan;
    const auto keycode = static_cast<std::uint8_t>(XKeysymToKeycode(display, keysym));
    plan.actions = {{KeyAction::Kind::Press, keycode}, {KeyAction::Kind::Release, keycode}};
    XkbStateRec state{};
    XkbGetState(display, XkbUseCoreKbd, &state);
    plan.locks = {state.locked_mods, state.group};
    return plan;
}

void button(Display* display, unsigned number, bool down) {
    XTestFakeButtonEvent(display, number, down ? True : False, CurrentTime);
    XSync(display, False);
    settle();
}

// The server's time of the latest press on `window`, as the keyboard's
// window reads it from its press event.
std::uint32_t lastPressTime(Display* display, Window window) {
    std::uint32_t time = 0;
    XEvent event;
    while (XCheckWindowEvent(display, window, ButtonPressMask | ButtonReleaseMask, &event)) {
        if (event.type == ButtonPress) time = static_cast<std::uint32_t>(event.xbutton.time);
    }
    return time;
}

void warp(Display* display, Window window, int x, int y) {
    XWarpPointer(display, None, window, 0, 0, 0, 0, x, y);
    XSync(display, False);
}

enum class Arming { AtThePress, BeforeThePress, ForAnEarlierPress };

struct Case {
    const char* name;
    KeySym letter;
    // Runs between the press and the release, after the plan is armed.
    std::function<void(Display*, Window, ReleaseSender&)> meanwhile;
    Arming arming = Arming::AtThePress;
};

}  // namespace

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return 1;
    auto sender = startReleaseSender(DisplayString(display));
    if (!sender) {
        std::puts("unavailable");
        return 0;
    }

    // A window nobody manages and that takes no focus, for the pointer to press on.
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    // The window manager must not see the presses either (its root menu is on a button).
    attributes.do_not_propagate_mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
    attributes.event_mask = ButtonPressMask | ButtonReleaseMask;
    const Window target =
        XCreateWindow(display, DefaultRootWindow(display), 0, 0, 100, 100, 0, CopyFromParent, InputOutput,
                      CopyFromParent, CWOverrideRedirect | CWDontPropagate | CWEventMask, &attributes);
    XMapRaised(display, target);
    XTestFakeMotionEvent(display, DefaultScreen(display), 50, 50, CurrentTime);
    XSync(display, False);
    settle();

    const int spareKeycode = [&] {
        int min = 0, max = 0;
        XDisplayKeycodes(display, &min, &max);
        return max;
    }();

    const auto nothingMeanwhile = [](Display*, Window, ReleaseSender&) {};
    const Case cases[] = {
        {"click", XK_a, nothingMeanwhile},
        {"moved", XK_b,
         [](Display* d, Window, ReleaseSender&) {
             XTestFakeMotionEvent(d, DefaultScreen(d), 52, 50, CurrentTime);
             XSync(d, False);
         }},
        {"warped", XK_c, [](Display* d, Window w, ReleaseSender&) { warp(d, w, 60, 50); }},
        {"warped-back", XK_i,
         [](Display* d, Window w, ReleaseSender&) {
             warp(d, w, 60, 50);
             warp(d, w, 50, 50);
         }},
        {"armed-before-press", XK_c, nothingMeanwhile, Arming::BeforeThePress},
        {"armed-for-an-earlier-press", XK_c, nothingMeanwhile, Arming::ForAnEarlierPress},
        {"stopped", XK_d, [](Display*, Window, ReleaseSender& s) { s.stop(); }},
        {"caps-lock-changed", XK_e,
         [](Display* d, Window, ReleaseSender&) {
             XkbLockModifiers(d, XkbUseCoreKbd, LockMask, LockMask);
             XSync(d, False);
         }},
        {"key-typed", XK_e,
         [](Display* d, Window, ReleaseSender&) {
             const KeyCode shift = XKeysymToKeycode(d, XK_Shift_L);
             XTestFakeKeyEvent(d, shift, True, CurrentTime);
             XTestFakeKeyEvent(d, shift, False, CurrentTime);
             XSync(d, False);
         }},
        {"second-button", XK_f,
         [](Display* d, Window, ReleaseSender&) {
             XTestFakeButtonEvent(d, 3, True, CurrentTime);
             XTestFakeButtonEvent(d, 3, False, CurrentTime);
             XSync(d, False);
         }},
        {"keymap-changed", XK_g,
         [spareKeycode](Display* d, Window, ReleaseSender&) {
             KeySym symbol = XK_F35;
             XChangeKeyboardMapping(d, spareKeycode, 1, &symbol, 1);
             XSync(d, False);
         }},
        {"window-unmapped", XK_g,
         [](Display* d, Window w, ReleaseSender&) {
             XUnmapWindow(d, w);
             XSync(d, False);
         }},
        // Moved under a still pointer, which is then elsewhere in it.
        {"window-moved", XK_j,
         [](Display* d, Window w, ReleaseSender&) {
             XMoveWindow(d, w, 10, 0);
             XSync(d, False);
         }},
        // A new size leaves the pointer where it was in the window.
        {"window-resized", XK_k,
         [](Display* d, Window w, ReleaseSender&) {
             XResizeWindow(d, w, 120, 100);
             XSync(d, False);
         }},
        {"click-again", XK_h, nothingMeanwhile},
    };

    std::uint32_t previousPress = 0;
    for (const Case& c : cases) {
        const KeyPlan plan = planFor(display, c.letter);
        ClickPress press{0, static_cast<std::uint32_t>(target), 50, 50};
        if (c.arming == Arming::BeforeThePress) {
            press.time = previousPress;
            sender->arm(plan, press);
        }
        button(display, 1, true);
        press.time = lastPressTime(display, target);
        if (c.arming == Arming::AtThePress) sender->arm(plan, press);
        if (c.arming == Arming::ForAnEarlierPress) sender->arm(plan, ClickPress{previousPress, press.window, 50, 50});
        previousPress = press.time;
        c.meanwhile(display, target, *sender);
        settle();
        button(display, 1, false);
        std::printf("%s %s\n", c.name, sender->stop() ? "sent" : "held");
        std::fflush(stdout);
        // Undo what the case changed, before the next one plans.
        XkbLockModifiers(display, XkbUseCoreKbd, LockMask, 0);
        XMoveResizeWindow(display, target, 0, 0, 100, 100);
        XMapRaised(display, target);
        XTestFakeMotionEvent(display, DefaultScreen(display), 50, 50, CurrentTime);
        XSync(display, False);
        settle();
        lastPressTime(display, target);
    }
    // Only the first release asked the server: the window was watched from then on.
    std::printf("asked %llu\n", static_cast<unsigned long long>(sender->pointerQuestions()));
    KeySym nothing = NoSymbol;
    XChangeKeyboardMapping(display, spareKeycode, 1, &nothing, 1);
    XSync(display, False);
    sender.reset();
    XCloseDisplay(display);
    return 0;
}
