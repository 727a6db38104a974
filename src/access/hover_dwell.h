// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Hover to type: resting the pointer on a target for the delay activates it
// once, as a click would. The window forwards pointer enter/leave per target
// and draws the dwell from the progress reports; this class owns the timing.
#include <chrono>
#include <functional>
#include <memory>

#include "access/access_options.h"
#include "access/time_source.h"

namespace quorvane {

class HoverDwell {
public:
    // The caller's name for what the pointer rests on (a key index, or an
    // id of its own choosing for other buttons). Never kNoTarget.
    using Target = int;
    static constexpr Target kNoTarget = -1;
    // How often a running dwell reports its progress (25 a second).
    static constexpr std::chrono::milliseconds kFrameInterval{40};

    struct Callbacks {
        // The dwell completed: act as a click on `target`.
        std::function<void(Target target)> activate;
        // Fraction of the delay passed, from 0 to below 1 while running; 0
        // once the dwell ends for any reason, so the drawing can be cleared.
        std::function<void(Target target, double fraction)> progress;
    };

    HoverDwell(TimeSource& time, Callbacks callbacks);
    ~HoverDwell();
    HoverDwell(const HoverDwell&) = delete;
    HoverDwell& operator=(const HoverDwell&) = delete;

    // Applies from the next dwell.
    void setDelay(std::chrono::milliseconds delay);
    std::chrono::milliseconds delay() const { return delay_; }
    // Dwelling runs only while enabled (the HoverToType option) and locked
    // (Moveable mode never types). A change either way ends a running dwell,
    // and switching on does not start one on the target already under the
    // pointer: the pointer has to enter a target.
    void setEnabled(bool enabled);
    void setLocked(bool locked);
    bool isArmed() const { return enabled_ && locked_; }

    void pointerEntered(Target target);
    // Ignored unless `target` is the one the pointer is on, as enter and
    // leave of neighbouring widgets may come in either order.
    void pointerLeft(Target target);
    // A real press on the target: the click types, so this visit never
    // dwells again until the pointer leaves and comes back.
    void pointerPressed();
    // The window hid, changed shape, started a drag...: ends a running dwell;
    // the current visit is spent.
    void cancel();

    bool isDwelling() const;
    // The target under the pointer, dwelling or not; kNoTarget when none.
    Target pointerTarget() const { return pointerOn_; }
    // Fraction of the delay passed at this moment, 0 when not dwelling.
    double progress() const;

private:
    void startDwell();
    void endDwell();
    void onDelayPassed();
    void onFrame();
    void setArmed(bool enabled, bool locked);

    TimeSource& time_;
    Callbacks callbacks_;
    std::unique_ptr<Timer> delayTimer_;
    std::unique_ptr<Timer> frameTimer_;
    std::chrono::milliseconds delay_ = kHoverDelayDefault;
    std::chrono::milliseconds dwellStart_{};
    Target pointerOn_ = kNoTarget;
    bool enabled_ = false;
    bool locked_ = true;
};

}  // namespace quorvane
