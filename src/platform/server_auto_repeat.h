// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The X server's auto-repeat setting, read on the X connection Qt already has.
#include <memory>

#include "platform/auto_repeat.h"

namespace quorvane {

// Reads the server at every current() (two round trips, well under a
// millisecond locally): a press is not on the click path, and reading afresh
// follows `xset r` and the desktop's settings without listening for changes.
// Off X11 (or without the XKB extension) it answers kFallbackAutoRepeat.
std::unique_ptr<AutoRepeatSource> makeServerAutoRepeatSource();

}  // namespace quorvane
