// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The display server's auto-repeat setting, as a held key should follow it.
#include <chrono>

namespace quorvane {

struct AutoRepeatRate {
    bool on = true;
    // From the press to the first repeat.
    std::chrono::milliseconds delay{660};
    // Between repeats.
    std::chrono::milliseconds interval{40};
    friend bool operator==(const AutoRepeatRate&, const AutoRepeatRate&) = default;
};

// Where no server tells: X's own default, 660 ms then 25 a second.
inline constexpr AutoRepeatRate kFallbackAutoRepeat{};

// A delay or interval below 1 ms cannot be a real setting (an interval of 0
// would flood the target); each such value is replaced by the fallback's.
AutoRepeatRate sanitized(AutoRepeatRate rate);

class AutoRepeatSource {
public:
    virtual ~AutoRepeatSource() = default;
    // The setting now; called at each press, so a change made with `xset r`
    // or the desktop's keyboard settings applies from the next press.
    virtual AutoRepeatRate current() = 0;
};

}  // namespace quorvane
