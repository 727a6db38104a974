// SPDX-License-Identifier: GPL-3.0-or-later
#include "access/key_repeat.h"

#include <utility>

#include "access/repeatable_keys.h"

namespace quorvane {

KeyRepeat::KeyRepeat(TimeSource& time, AutoRepeatSource& rates, std::function<bool(KeyIndex)> repeatKeystroke)
    : rates_(rates), repeatKeystroke_(std::move(repeatKeystroke)), timer_(time.makeTimer([this] { onTimeout(); })) {}

KeyRepeat::~KeyRepeat() { cancel(); }

void KeyRepeat::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) cancel();
}

bool KeyRepeat::press(KeyIndex key) {
    cancel();
    key_ = key;
    pressed_ = true;
    repeated_ = false;
    if (!enabled_ || !isRepeatableKey(key)) return false;
    rate_ = sanitized(rates_.current());
    if (!rate_.on) return false;
    timer_->start(rate_.delay);
    return true;
}

KeyRepeat::ReleaseOutcome KeyRepeat::release() {
    cancel();
    if (!std::exchange(pressed_, false)) return ReleaseOutcome::NoPress;
    return repeated_ ? ReleaseOutcome::RepeatEnded : ReleaseOutcome::Click;
}

void KeyRepeat::cancel() { timer_->stop(); }

bool KeyRepeat::isRunning() const { return timer_->isActive(); }

void KeyRepeat::onTimeout() {
    if (!repeated_) {
        // The press already ended as a click (its keys went out at the
        // release, before this timer could be stopped): no run at all.
        if (repeatKeystroke_ && !repeatKeystroke_(key_)) {
            timer_->stop();
            return;
        }
        repeated_ = true;
        // From now on one per interval; the timer keeps its own beat, so a
        // slow keystroke does not stretch the rate.
        timer_->start(rate_.interval);
        return;
    }
    if (repeatKeystroke_) repeatKeystroke_(key_);
}

}  // namespace quorvane
