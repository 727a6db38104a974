// SPDX-License-Identifier: GPL-3.0-or-later
#include "access/access_options.h"

#include <cmath>

#include "layout/size_value.h"

namespace quorvane {

// Turns stored option text into switch and delay values, and a switch back into text; what does
// not read as a number gives the default.
bool readSwitch(std::string_view text, bool defaultValue) {
    const auto value = sizeFromText(text);
    return value ? *value != 0 : defaultValue;
}

std::string_view switchText(bool on) { return on ? "1" : "0"; }

std::chrono::milliseconds readHoverDelay(std::string_view text) {
    const auto value = sizeFromText(text);
    // Tested before rounding, so 199.6 gives the default and is not rounded up to 200.
    if (!value || *value < kHoverDelayShortest.count() || *value > kHoverDelayLongest.count()) {
        return kHoverDelayDefault;
    }
    return std::chrono::milliseconds(std::lround(*value));
}

}  // namespace quorvane
