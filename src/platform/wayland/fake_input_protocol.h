// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The client side of KWin's fake input (org_kde_kwin_fake_input, version 4,
// KDE Plasma 5.27): the requests we make. KWin offers it only to programs
// whose desktop entry lists it in X-KDE-Wayland-Interfaces. Written out here
// because Debian packages no XML for it with KWin.
#include <cstdint>

#include <wayland-client-core.h>

namespace quorvane::wayland {

extern const wl_interface fakeInputInterface;  // org_kde_kwin_fake_input
// The version whose keyboard_key we need.
inline constexpr std::uint32_t kFakeInputKeyboardVersion = 4;

void authenticateFakeInput(wl_proxy* fakeInput, const char* application, const char* reason);
// An evdev keycode, pressed (1) or released (0), in the compositor's keymap.
void sendFakeKey(wl_proxy* fakeInput, std::uint32_t evdevKey, std::uint32_t state);

}  // namespace quorvane::wayland
