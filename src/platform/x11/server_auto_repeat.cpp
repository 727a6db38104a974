// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/server_auto_repeat.h"

#include <QGuiApplication>

// X11 last: its macros (None, Bool, KeyPress...) would clash with Qt names.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace quorvane {
namespace {

// Reads the keyboard's auto-repeat delay, interval and on/off switch from the X server over Qt's
// own connection, with a constant answer where Qt has no X11 connection or the server lacks XKB.
// The factory at the end decides between the two sources once, when it is called. The
// server-backed source asks again on each call, so a setting changed meanwhile shows in the next
// answer.
class FallbackAutoRepeatSource final : public AutoRepeatSource {
public:
    AutoRepeatRate current() override { return kFallbackAutoRepeat; }
};

class XServerAutoRepeatSource final : public AutoRepeatSource {
public:
    explicit XServerAutoRepeatSource(Display* display) : display_(display) {}

    AutoRepeatRate current() override {
        AutoRepeatRate rate = kFallbackAutoRepeat;
        unsigned int delay = 0, interval = 0;
        // When this request fails, the fallback delay and interval stay in place, but the on/off
        // state below is still the server's.
        if (XkbGetAutoRepeatRate(display_, XkbUseCoreKbd, &delay, &interval)) {
            rate.delay = std::chrono::milliseconds(delay);
            rate.interval = std::chrono::milliseconds(interval);
        }
        // "xset r off" shows here, not in the rate.
        XKeyboardState state{};
        XGetKeyboardControl(display_, &state);
        rate.on = state.global_auto_repeat != AutoRepeatModeOff;
        return sanitized(rate);
    }

private:
    // Qt's connection, borrowed: it is not closed here and must outlive this object.
    Display* display_;
};

}  // namespace

std::unique_ptr<AutoRepeatSource> makeServerAutoRepeatSource() {
    const auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 != nullptr ? x11->display() : nullptr;
    int opcode = 0, event = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    if (display == nullptr || !XkbQueryExtension(display, &opcode, &event, &error, &major, &minor)) {
        return std::make_unique<FallbackAutoRepeatSource>();
    }
    return std::make_unique<XServerAutoRepeatSource>(display);
}

}  // namespace quorvane
