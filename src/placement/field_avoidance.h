// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the keyboard goes so that it does not cover the field being typed
// into: above or below the field, whichever side has the room (the nearer one
// when both have), kept on the screen. Pure rules on screen pixels.
#include <optional>

#include "platform/focus_report.h"

namespace quorvane {

struct PixelPoint {
    int x = 0;
    int y = 0;
    bool operator==(const PixelPoint&) const = default;
};

// The keyboard's new top-left corner, or none when it may stay: it does not
// cover the field, or there is nothing sensible to avoid (an empty field, no
// screen). With room on neither side it goes to the side with more room,
// on the screen, covering as little of the field as it can.
std::optional<PixelPoint> placeAwayFromField(const ScreenRect& keyboard, const ScreenRect& field,
                                             const ScreenRect& screen);

}  // namespace quorvane
