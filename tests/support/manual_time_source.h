// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A clock that moves only when the test says so. advance() runs every timer
// that falls due on the way, in time order, with the clock set to its due
// time, so callbacks see the time they would see on the event loop.
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "access/time_source.h"

namespace quorvane::testing {

class ManualTimeSource final : public TimeSource {
public:
    std::chrono::milliseconds now() const override { return now_; }

    std::unique_ptr<Timer> makeTimer(std::function<void()> onTimeout) override {
        return std::make_unique<ManualTimer>(*this, std::move(onTimeout));
    }

    void advance(std::chrono::milliseconds span) {
        const auto end = now_ + span;
        while (ManualTimer* next = nextDue(end)) {
            now_ = next->due_;
            next->due_ += next->interval_;
            next->onTimeout_();
        }
        now_ = end;
    }

    int activeTimers() const {
        return static_cast<int>(std::ranges::count_if(timers_, [](const ManualTimer* t) { return t->active_; }));
    }

private:
    class ManualTimer final : public Timer {
    public:
        ManualTimer(ManualTimeSource& source, std::function<void()> onTimeout)
            : source_(source), onTimeout_(std::move(onTimeout)), order_(source.nextOrder_++) {
            source_.timers_.push_back(this);
        }
        ~ManualTimer() override { std::erase(source_.timers_, this); }
        void start(std::chrono::milliseconds interval) override {
            // A zero interval would spin advance() for ever; one millisecond is the floor.
            interval_ = std::max(interval, std::chrono::milliseconds{1});
            due_ = source_.now_ + interval_;
            active_ = true;
        }
        void stop() override { active_ = false; }
        bool isActive() const override { return active_; }

        ManualTimeSource& source_;
        std::function<void()> onTimeout_;
        int order_;
        std::chrono::milliseconds interval_{};
        std::chrono::milliseconds due_{};
        bool active_ = false;
    };

    ManualTimer* nextDue(std::chrono::milliseconds end) const {
        ManualTimer* best = nullptr;
        for (ManualTimer* timer : timers_) {
            if (!timer->active_ || timer->due_ > end) continue;
            if (!best || timer->due_ < best->due_ || (timer->due_ == best->due_ && timer->order_ < best->order_)) {
                best = timer;
            }
        }
        return best;
    }

    std::chrono::milliseconds now_{0};
    std::vector<ManualTimer*> timers_;
    int nextOrder_ = 0;
};

}  // namespace quorvane::testing
