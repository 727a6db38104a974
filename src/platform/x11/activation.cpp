// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/activation.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>
#include <unordered_set>
#include <utility>

// X11 last: its macros (None, Bool, FocusIn...) would clash with Qt names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace quorvane {
namespace {

using std::chrono::milliseconds;

// Long enough for a window manager to act on the request, short enough that
// the click that sends keys does not feel delayed.
constexpr milliseconds kHandBackWait{100};
constexpr milliseconds kPollInterval{5};
// EWMH source indication "pager": window managers honour such requests
// without applying focus-stealing prevention, which would refuse them.
constexpr long kSourcePager = 2;
// Guards the walk up the window tree against a tree changing under us.
constexpr int kMaxTreeDepth = 64;
// More windows than any desktop manages at once.
constexpr long kMaxClients = 4096;

struct XFreeDeleter {
    void operator()(void* data) const {
        if (data != nullptr) XFree(data);
    }
};

class NoActivation final : public Activation {
public:
    void takeFocus(QWidget*) override {}
    void handBack(QWidget*) override {}
};

class X11Activation final : public Activation {
public:
    explicit X11Activation(Display* display)
        : display_(display),
          root_(DefaultRootWindow(display)),
          netActiveWindow_(XInternAtom(display, "_NET_ACTIVE_WINDOW", False)),
          netSupportingWmCheck_(XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False)),
          netClientList_(XInternAtom(display, "_NET_CLIENT_LIST", False)) {}

    void takeFocus(QWidget* topLevel) override {
        const Window ours = windowOf(topLevel);
        if (ours == None) return;
        // Only another application's window on screen is a target to hand back
        // to: when ours, one of our message boxes (also one just closed that
        // the window manager still names), or the window manager's own window
        // is active, the earlier target stays.
        if (const Window active = activeWindow();
            active != None && windowUsable(active, false) && !isOurs(active) && isClient(active)) {
            previous_ = active;
        }
        XSetInputFocus(display_, ours, RevertToParent, CurrentTime);
        XFlush(display_);
    }

    void handBack(QWidget* topLevel) override {
        const Window ours = windowOf(topLevel);
        // Nothing to hand back unless our window took the focus since the last key.
        const Window target = std::exchange(previous_, None);
        if (ours == None || target == None) return;
        const Window focus = inputFocus();
        // The focus is ours, or parked where no application gets keys: the
        // window manager does that when our message box closes, since our
        // window refuses the focus.
        if (!isOurs(focus) && !focusParked(focus)) return;
        const bool viaWindowManager = ewmhWindowManager();
        if (!windowUsable(target, viaWindowManager)) return;
        if (viaWindowManager) {
            requestActivation(target, ours);
        } else {
            XSetInputFocus(display_, target, RevertToParent, CurrentTime);
        }
        XFlush(display_);
        if (waitUntilFocusOn(target)) return;
        // The window manager did not act in time; the keys about to be sent
        // must not land in our own text box, so move the focus directly.
        if (viaWindowManager && windowUsable(target, false)) {
            XSetInputFocus(display_, target, RevertToParent, CurrentTime);
            XSync(display_, False);
        }
    }

    bool mayHandBack() const override { return previous_ != None; }

private:
    static Window windowOf(QWidget* widget) {
        // internalWinId, not winId: asking must not create a native window.
        return widget != nullptr ? static_cast<Window>(widget->window()->internalWinId()) : None;
    }

    std::optional<Window> windowProperty(Window window, Atom property) const {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long remaining = 0;
        unsigned char* raw = nullptr;
        const int status = XGetWindowProperty(display_, window, property, 0, 1, False, XA_WINDOW, &type, &format,
                                              &count, &remaining, &raw);
        const std::unique_ptr<unsigned char, XFreeDeleter> data(raw);
        if (status != Success || type != XA_WINDOW || format != 32 || count != 1 || !data) {
            return std::nullopt;
        }
        // Xlib hands 32-bit items over as longs.
        return static_cast<Window>(*reinterpret_cast<const unsigned long*>(data.get()));
    }

    // A window manager following EWMH is running (its check window points to
    // itself, so a property left behind by one that exited does not count).
    bool ewmhWindowManager() const {
        const auto check = windowProperty(root_, netSupportingWmCheck_);
        return check && *check != None && windowProperty(*check, netSupportingWmCheck_) == check;
    }

    Window activeWindow() const {
        if (ewmhWindowManager()) {
            if (const auto active = windowProperty(root_, netActiveWindow_); active && *active != None) {
                return *active;
            }
        }
        return inputFocus();
    }

    Window inputFocus() const {
        Window focus = None;
        int revertTo = 0;
        XGetInputFocus(display_, &focus, &revertTo);
        return focus == PointerRoot ? None : focus;
    }

    // Whether `window` or one of the windows it lies in matches.
    template <typename Match>
    bool selfOrAncestor(Window window, Match match) const {
        for (int depth = 0; depth < kMaxTreeDepth && window != None; ++depth, window = parentOf(window)) {
            if (match(window)) return true;
        }
        return false;
    }

    // True when `window` is `ancestor` or lies inside it.
    bool belongsTo(Window window, Window ancestor) const {
        return selfOrAncestor(window, [ancestor](Window w) { return w == ancestor; });
    }

    // The window manager can raise and map a window itself; focusing directly
    // needs a window that is on screen.
    bool windowUsable(Window window, bool viaWindowManager) const {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display_, window, &attributes) == 0) return false;
        return viaWindowManager || attributes.map_state == IsViewable;
    }

    void requestActivation(Window target, Window currentlyActive) const {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = target;
        event.xclient.message_type = netActiveWindow_;
        event.xclient.format = 32;
        event.xclient.data.l[0] = kSourcePager;
        event.xclient.data.l[1] = CurrentTime;
        event.xclient.data.l[2] = static_cast<long>(currentlyActive);
        XSendEvent(display_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    }

    // No application has the focus: it is nowhere, on the root, on a window no
    // longer on screen (one of our message boxes just closed, before the window
    // manager catches up), or on a window the window manager lists as no client.
    bool focusParked(Window focus) const {
        if (focus == None || focus == root_ || !windowUsable(focus, false)) return true;
        return ewmhWindowManager() && !isClient(focus);
    }

    // The window, or the client window it lies in, is one the window manager
    // lists as an application's (any window counts without such a manager).
    bool isClient(Window window) const {
        if (!ewmhWindowManager()) return true;
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long remaining = 0;
        unsigned char* raw = nullptr;
        const int status = XGetWindowProperty(display_, root_, netClientList_, 0, kMaxClients, False, XA_WINDOW, &type,
                                              &format, &count, &remaining, &raw);
        const std::unique_ptr<unsigned char, XFreeDeleter> data(raw);
        if (status != Success || type != XA_WINDOW || format != 32 || !data) return true;
        const auto* clients = reinterpret_cast<const unsigned long*>(data.get());
        const std::unordered_set<Window> clientSet(clients, clients + count);
        return selfOrAncestor(window, [&clientSet](Window w) { return clientSet.contains(w); });
    }

    // Any top-level window of this program: the keyboard, its message boxes, the question.
    bool isOurs(Window window) const {
        std::unordered_set<Window> ours;
        for (const QWindow* ourWindow : QGuiApplication::allWindows()) {
            if (ourWindow->handle() != nullptr) ours.insert(static_cast<Window>(ourWindow->winId()));
        }
        return selfOrAncestor(window, [&ours](Window w) { return ours.contains(w); });
    }

    Window parentOf(Window window) const {
        Window root = None;
        Window parent = None;
        Window* children = nullptr;
        unsigned int childCount = 0;
        if (XQueryTree(display_, window, &root, &parent, &children, &childCount) == 0) return None;
        const std::unique_ptr<Window, XFreeDeleter> freeChildren(children);
        return parent == root ? None : parent;
    }

    bool waitUntilFocusOn(Window target) const {
        const auto deadline = std::chrono::steady_clock::now() + kHandBackWait;
        while (!belongsTo(inputFocus(), target)) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            std::this_thread::sleep_for(kPollInterval);
        }
        return true;
    }

    Display* display_;
    Window root_;
    Atom netActiveWindow_;
    Atom netSupportingWmCheck_;
    Atom netClientList_;
    Window previous_ = None;
};

}  // namespace

std::unique_ptr<Activation> makeX11Activation() {
    const auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 != nullptr ? x11->display() : nullptr;
    if (display == nullptr) return std::make_unique<NoActivation>();
    return std::make_unique<X11Activation>(display);
}

}  // namespace quorvane
