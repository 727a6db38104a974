// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The X server's keymap and group as xkbcommon sees them. Under XWayland this
// is the compositor's own keymap, which it hands to XWayland as to any client.
#include <optional>

#include "platform/wayland/keymap_text.h"

namespace quorvane::x11 {

struct ServerKeymap {
    wayland::XkbKeymapPtr keymap;
    xkb_layout_index_t group = 0;
};

// From Qt's X connection (round trips); nothing without one or without XKB.
std::optional<ServerKeymap> readServerKeymap(xkb_context* context);

}  // namespace quorvane::x11
