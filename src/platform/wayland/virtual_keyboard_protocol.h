// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The client side of the virtual-keyboard protocol of wlroots compositors
// (zwp_virtual_keyboard_manager_v1, version 1): its two interfaces and the
// requests we make. Written out here because Debian packages no XML for it.
#include <cstdint>

#include <wayland-client-core.h>

struct wl_seat;

namespace quorvane::wayland {

extern const wl_interface virtualKeyboardManagerInterface;  // zwp_virtual_keyboard_manager_v1
extern const wl_interface virtualKeyboardInterface;         // zwp_virtual_keyboard_v1

// The formats and key states the protocol shares with wl_keyboard.
inline constexpr std::uint32_t kKeymapFormatXkbV1 = 1;
inline constexpr std::uint32_t kKeyReleased = 0;
inline constexpr std::uint32_t kKeyPressed = 1;

wl_proxy* createVirtualKeyboard(wl_proxy* manager, wl_seat* seat);
void uploadKeymap(wl_proxy* keyboard, int fd, std::uint32_t size);
void sendKey(wl_proxy* keyboard, std::uint32_t timeMs, std::uint32_t evdevKey, std::uint32_t state);
void sendModifiers(wl_proxy* keyboard, std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                   std::uint32_t group);
void destroyVirtualKeyboard(wl_proxy* keyboard);
void destroyManager(wl_proxy* manager);

}  // namespace quorvane::wayland
