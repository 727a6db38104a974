// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a window opened from the keyboard goes: beside the keyboard (above,
// below, left or right of it), kept on the screen, covering as little of the
// keyboard as the screen allows, so that the keyboard can still type into it.
#include "common/screen_rect.h"

namespace quorvane {

// The top-left corner for a window of `width`×`height` next to `keyboard` on
// `screen` (both in screen pixels, frames included): the first of above,
// below, right and left that covers the least of the keyboard, centred on
// the keyboard along that side and moved onto the screen.
ScreenRect besideKeyboard(const ScreenRect& keyboard, const ScreenRect& screen, int width, int height);

}  // namespace quorvane
