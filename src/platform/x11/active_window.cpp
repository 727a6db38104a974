// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/active_window.h"

#include <QGuiApplication>
#include <memory>

// X11 last: its macros (None, Bool, ...) would clash with Qt names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace quorvane {
namespace {

// Builds a probe that asks the X server for the active window's id anew at each call. The root
// window's property is read first, with the input focus as the fallback; without an X11 display
// the probe returns 0.
struct XFreeDeleter {
    void operator()(void* data) const {
        if (data != nullptr) XFree(data);
    }
};

std::uint64_t activeWindow(Display* display, Atom netActiveWindow) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* raw = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), netActiveWindow, 0, 1, False, XA_WINDOW,
                                          &type, &format, &count, &remaining, &raw);
    const std::unique_ptr<unsigned char, XFreeDeleter> data(raw);
    // A missing property still gives Success, but with type None, so the status alone is not
    // enough. A property holding 0 passes and is returned as 0, without trying the focus.
    if (status == Success && type == XA_WINDOW && format == 32 && count == 1 && data) {
        // Xlib hands 32-bit items over as longs.
        return *reinterpret_cast<const unsigned long*>(data.get());
    }
    Window focus = None;
    int revertTo = 0;
    XGetInputFocus(display, &focus, &revertTo);
    return focus;
}

}  // namespace

ActiveWindowProbe makeX11ActiveWindowProbe() {
    const auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 != nullptr ? x11->display() : nullptr;
    if (display == nullptr) return [] { return std::uint64_t{0}; };
    const Atom netActiveWindow = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    // The display stays Qt's, so the probe must not be called once the application is gone.
    return [display, netActiveWindow] { return activeWindow(display, netActiveWindow); };
}

}  // namespace quorvane
