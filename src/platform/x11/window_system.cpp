// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window_system.h"

#include <QGuiApplication>
#include <QWidget>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace quorvane {
namespace {

// Shapes windows, keeps them above others and switches their borders, talking to the X11 window
// manager where Qt runs on X11. The factory looks for Qt's X connection once to choose the
// implementation; without one, only the shape calls, which go through Qt, have an effect. The X11
// requests fetch the connection anew each time and do nothing when it is gone.
Display* qtDisplay() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

// _NET_WM_STATE actions.
enum class StateAction : long { Remove = 0, Add = 1 };

// Motif window-manager hints: the fields and the one flag used here.
struct MotifHints {
    // Xlib reads format 32 property data as an array of longs, even where a long has 64 bits, so
    // each field is long-sized and their order is the property's layout.
    unsigned long flags, functions, decorations;
    long inputMode;
    unsigned long status;
};
// Tells the window manager that the decorations field counts; the fields whose flags are unset are
// ignored.
constexpr unsigned long kMotifDecorationsFlag = 1UL << 1;
constexpr unsigned long kMotifAllDecorations = 1UL;

class X11WindowSystem final : public WindowSystem {
public:
    void setShape(QWidget* window, const QRegion& shape) override { window->setMask(shape); }
    void clearShape(QWidget* window) override { window->clearMask(); }

    void setAboveOthers(QWidget* window, bool above) override {
        Display* display = qtDisplay();
        if (!display) return;
        const Window id = static_cast<Window>(window->winId());
        // Changing Qt's window flags would re-create and move the window; ask the window manager instead.
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = id;
        event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(above ? StateAction::Add : StateAction::Remove);
        event.xclient.data.l[1] = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_ABOVE", False));
        event.xclient.data.l[2] = 0;
        event.xclient.data.l[3] = 1;  // a normal application asks
        // The event goes to the root window with these masks because the window manager listens
        // there; the window it concerns is named in the event itself.
        XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &event);
        XFlush(display);
    }

    void setBorder(QWidget* window, bool sizable) override {
        Display* display = qtDisplay();
        if (!display) return;
        const Atom hintsAtom = XInternAtom(display, "_MOTIF_WM_HINTS", False);
        // Sizable gives {2, 0, 1, 0, 0}, all decorations; otherwise {2, 0, 0, 0, 0}, none.
        MotifHints hints{kMotifDecorationsFlag, 0, sizable ? kMotifAllDecorations : 0, 0, 0};
        // The length 5 counts longs, not bytes, and must match the number of fields in MotifHints.
        XChangeProperty(display, static_cast<Window>(window->winId()), hintsAtom, hintsAtom, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&hints), 5);
        XFlush(display);
    }
};

class PlainWindowSystem final : public WindowSystem {
public:
    void setShape(QWidget* window, const QRegion& shape) override { window->setMask(shape); }
    void clearShape(QWidget* window) override { window->clearMask(); }
    void setAboveOthers(QWidget*, bool) override {}
    void setBorder(QWidget*, bool) override {}
};

}  // namespace

std::unique_ptr<WindowSystem> makeWindowSystem() {
    if (qtDisplay()) return std::make_unique<X11WindowSystem>();
    return std::make_unique<PlainWindowSystem>();
}

}  // namespace quorvane
