// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Time as the hover and repeat logic sees it: a monotonic clock and timers
// that call back on the program's event loop. Injected, so tests can move
// time by hand instead of waiting.
#include <chrono>
#include <functional>
#include <memory>

namespace quorvane {

class Timer {
public:
    virtual ~Timer() = default;
    // (Re)starts from now: the callback runs every `interval` until stop().
    virtual void start(std::chrono::milliseconds interval) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

class TimeSource {
public:
    virtual ~TimeSource() = default;
    // Monotonic; only differences mean anything.
    virtual std::chrono::milliseconds now() const = 0;
    // A stopped timer that calls `onTimeout` each time it expires. The
    // callback may stop or restart its own timer, but not destroy it.
    virtual std::unique_ptr<Timer> makeTimer(std::function<void()> onTimeout) = 0;
};

}  // namespace quorvane
