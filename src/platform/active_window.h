// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which application window is active: what the keyboard's keystrokes go to.
#include <cstdint>
#include <functional>

namespace quorvane {

// 0 when it cannot be told.
using ActiveWindowProbe = std::function<std::uint64_t()>;

// Reads the window manager's _NET_ACTIVE_WINDOW, or the X input focus where no
// window manager publishes one. One round trip to the X server. Off X11 the
// probe always answers 0.
ActiveWindowProbe makeX11ActiveWindowProbe();

}  // namespace quorvane
