// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/auto_repeat.h"

namespace quorvane {

// Delay and interval are checked separately, so 0 ms and 30 ms become 660 ms and 30 ms; `on`
// passes through.
AutoRepeatRate sanitized(AutoRepeatRate rate) {
    using std::chrono::milliseconds;
    if (rate.delay < milliseconds{1}) rate.delay = kFallbackAutoRepeat.delay;
    if (rate.interval < milliseconds{1}) rate.interval = kFallbackAutoRepeat.interval;
    return rate;
}

}  // namespace quorvane
