// SPDX-License-Identifier: GPL-3.0-or-later
#include "access/hover_dwell.h"

#include <algorithm>
#include <utility>

namespace quorvane {

HoverDwell::HoverDwell(TimeSource& time, Callbacks callbacks)
    : time_(time),
      callbacks_(std::move(callbacks)),
      delayTimer_(time.makeTimer([this] { onDelayPassed(); })),
      frameTimer_(time.makeTimer([this] { onFrame(); })) {}

HoverDwell::~HoverDwell() {
    delayTimer_->stop();
    frameTimer_->stop();
}

void HoverDwell::setDelay(std::chrono::milliseconds delay) { delay_ = std::max(delay, std::chrono::milliseconds{1}); }

void HoverDwell::setEnabled(bool enabled) { setArmed(enabled, locked_); }

void HoverDwell::setLocked(bool locked) { setArmed(enabled_, locked); }

void HoverDwell::setArmed(bool enabled, bool locked) {
    const bool changes = (enabled && locked) != isArmed();
    enabled_ = enabled;
    locked_ = locked;
    if (changes) cancel();
}

void HoverDwell::pointerEntered(Target target) {
    if (target == kNoTarget || target == pointerOn_) return;
    endDwell();
    pointerOn_ = target;
    // Only an enter starts a dwell, so a visit that fired or was cancelled
    // stays spent until the pointer leaves and comes back.
    if (isArmed()) startDwell();
}

void HoverDwell::pointerLeft(Target target) {
    if (target == kNoTarget || target != pointerOn_) return;
    endDwell();
    pointerOn_ = kNoTarget;
}

void HoverDwell::pointerPressed() { cancel(); }

void HoverDwell::cancel() { endDwell(); }

bool HoverDwell::isDwelling() const { return delayTimer_->isActive(); }

double HoverDwell::progress() const {
    if (!isDwelling()) return 0.0;
    const auto passed = time_.now() - dwellStart_;
    return std::clamp(static_cast<double>(passed.count()) / static_cast<double>(delay_.count()), 0.0, 1.0);
}

void HoverDwell::startDwell() {
    dwellStart_ = time_.now();
    delayTimer_->start(delay_);
    frameTimer_->start(kFrameInterval);
    if (callbacks_.progress) callbacks_.progress(pointerOn_, 0.0);
}

void HoverDwell::endDwell() {
    if (!isDwelling()) return;
    delayTimer_->stop();
    frameTimer_->stop();
    if (callbacks_.progress) callbacks_.progress(pointerOn_, 0.0);
}

void HoverDwell::onDelayPassed() {
    const Target target = pointerOn_;
    // All state settles before the click runs, as the click may hide the
    // window or change the mode, which comes back here.
    endDwell();
    if (callbacks_.activate) callbacks_.activate(target);
}

void HoverDwell::onFrame() {
    if (!isDwelling()) return;
    // Stays below 1: the full fill is the click itself.
    const double fraction = std::min(progress(), 0.99);
    if (callbacks_.progress) callbacks_.progress(pointerOn_, fraction);
}

}  // namespace quorvane
