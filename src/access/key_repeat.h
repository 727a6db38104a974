// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A key held down repeats as a physical key does: after the server's
// auto-repeat delay the first repeat keystroke goes out, then one per
// interval, until the release. The caller still sends the ordinary click;
// this class tells it whether a release is that click or the end of a run.
#include <functional>
#include <memory>

#include "platform/auto_repeat.h"
#include "access/time_source.h"
#include "keyboard/key_table.h"

namespace quorvane {

class KeyRepeat {
public:
    enum class ReleaseOutcome {
        NoPress,      // no press was being followed (already released, or never pressed)
        Click,        // no repeat went out: act as an ordinary click if the button reports one
        RepeatEnded,  // repeats went out: send nothing more, but finish as after a click
    };

    // `repeatKeystroke` sends one keystroke of `key` (with the armed
    // modifiers, which stay armed until the release); it returns false when
    // the press turned out to be over already, and then no run starts.
    KeyRepeat(TimeSource& time, AutoRepeatSource& rates, std::function<bool(KeyIndex key)> repeatKeystroke);
    // Stops any run: nothing may stay repeating after the program ends.
    ~KeyRepeat();
    KeyRepeat(const KeyRepeat&) = delete;
    KeyRepeat& operator=(const KeyRepeat&) = delete;

    // The RepeatKeys option. Switching off stops a run.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    // The pointer went down on `key` (Locked mode only: in Moveable mode a
    // press is a drag). Follows the press whatever the key; returns true
    // when a run is armed, that is the option is on, the key repeats and
    // the server's repeat is on. Reads the server's setting afresh.
    bool press(KeyIndex key);
    // The pointer went up (or slid off the key). Stops the run. Only the
    // first release after a press reports Click or RepeatEnded.
    ReleaseOutcome release();
    // The window hid or changed shape, a drag started, the pointer grab was
    // lost: stops the run at once. The press is still followed, so the
    // release that may come later reports what went out.
    void cancel();

    // A run is armed or repeating.
    bool isRunning() const;
    // Repeat keystrokes went out during the press being followed.
    bool hasRepeated() const { return repeated_; }

private:
    void onTimeout();

    AutoRepeatSource& rates_;
    std::function<bool(KeyIndex)> repeatKeystroke_;
    std::unique_ptr<Timer> timer_;
    AutoRepeatRate rate_;
    KeyIndex key_ = -1;
    bool enabled_ = true;
    bool pressed_ = false;
    bool repeated_ = false;
};

}  // namespace quorvane
