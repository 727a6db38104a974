// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dock_strut.h"

#include <QGuiApplication>
#include <QWidget>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace quorvane {
namespace {

// Reserves screen-edge space for a window by writing strut properties on it, and gives the space
// back by deleting them. The factory picks the X11 version when Qt has an X11 display and
// otherwise one that does nothing, so callers need no platform check.
Display* qtDisplay() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

constexpr int kStrutCount = 4;

class X11DockStrut final : public DockStrut {
public:
    explicit X11DockStrut(Display* display) : display_(display) {}

    void reserve(QWidget* window, const Values& values) override {
        // winId creates the native window if there is none yet, so the properties have something
        // to go on.
        const Window id = static_cast<Window>(window->winId());
        // Format 32 properties are handed to Xlib as longs.
        auto data = reinterpret_cast<const unsigned char*>(values.data());
        XChangeProperty(display_, id, atom("_NET_WM_STRUT_PARTIAL"), XA_CARDINAL, 32, PropModeReplace, data,
                        static_cast<int>(values.size()));
        // Takes only the first four values of the same array; the property above takes them all.
        XChangeProperty(display_, id, atom("_NET_WM_STRUT"), XA_CARDINAL, 32, PropModeReplace, data, kStrutCount);
        XFlush(display_);
    }

    void release(QWidget* window) override {
        // Without a native window there is nothing to delete, and winId would create one just for
        // that.
        if (!window->testAttribute(Qt::WA_WState_Created)) return;
        const Window id = static_cast<Window>(window->winId());
        XDeleteProperty(display_, id, atom("_NET_WM_STRUT_PARTIAL"));
        XDeleteProperty(display_, id, atom("_NET_WM_STRUT"));
        XFlush(display_);
    }

private:
    Atom atom(const char* name) const { return XInternAtom(display_, name, False); }
    Display* display_;
};

class NoDockStrut final : public DockStrut {
public:
    void reserve(QWidget*, const Values&) override {}
    void release(QWidget*) override {}
};

}  // namespace

std::unique_ptr<DockStrut> makeDockStrut() {
    if (Display* display = qtDisplay()) return std::make_unique<X11DockStrut>(display);
    return std::make_unique<NoDockStrut>();
}

}  // namespace quorvane
