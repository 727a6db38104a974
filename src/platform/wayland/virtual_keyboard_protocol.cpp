// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wayland/virtual_keyboard_protocol.h"

#include <wayland-client-protocol.h>

namespace quorvane::wayland {
namespace {

// Request numbers, in the order the protocol declares them.
enum KeyboardRequest : std::uint32_t { Keymap = 0, Key = 1, Modifiers = 2, Destroy = 3 };
enum ManagerRequest : std::uint32_t { CreateVirtualKeyboard = 0 };

// Argument types of each request, in libwayland's signature letters:
// u unsigned, h file descriptor, o object, n new object.
const wl_interface* kNoTypes[] = {nullptr, nullptr, nullptr, nullptr};
// The order follows the signature "on": the seat first, then the new keyboard.
const wl_interface* kCreateTypes[] = {&wl_seat_interface, &virtualKeyboardInterface};

// Rows stand in the order of KeyboardRequest, because libwayland finds a signature by request
// number. Key = 1 must land on "uuu".
const wl_message kKeyboardRequests[] = {
    {"keymap", "uhu", kNoTypes},
    {"key", "uuu", kNoTypes},
    {"modifiers", "uuuu", kNoTypes},
    {"destroy", "", kNoTypes},
};
const wl_message kManagerRequests[] = {
    {"create_virtual_keyboard", "on", kCreateTypes},
};

}  // namespace

// The 4 must match the rows of kKeyboardRequests; no events are declared, so these proxies need no
// listener.
const wl_interface virtualKeyboardInterface = {"zwp_virtual_keyboard_v1", 1, 4, kKeyboardRequests, 0, nullptr};
const wl_interface virtualKeyboardManagerInterface = {
    "zwp_virtual_keyboard_manager_v1", 1, 1, kManagerRequests, 0, nullptr};

// The trailing null is the place of the new object's id, which libwayland fills in.
wl_proxy* createVirtualKeyboard(wl_proxy* manager, wl_seat* seat) {
    return wl_proxy_marshal_constructor(manager, CreateVirtualKeyboard, &virtualKeyboardInterface, seat, nullptr);
}

void uploadKeymap(wl_proxy* keyboard, int fd, std::uint32_t size) {
    wl_proxy_marshal(keyboard, Keymap, kKeymapFormatXkbV1, fd, size);
}

// Takes evdev numbers, so the sender subtracts 8 first: XKB keycode 38 goes out as 30.
void sendKey(wl_proxy* keyboard, std::uint32_t timeMs, std::uint32_t evdevKey, std::uint32_t state) {
    wl_proxy_marshal(keyboard, Key, timeMs, evdevKey, state);
}

void sendModifiers(wl_proxy* keyboard, std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                   std::uint32_t group) {
    wl_proxy_marshal(keyboard, Modifiers, depressed, latched, locked, group);
}

// The request needs a live proxy, so it is queued before the proxy is freed.
void destroyVirtualKeyboard(wl_proxy* keyboard) {
    wl_proxy_marshal(keyboard, Destroy);
    wl_proxy_destroy(keyboard);
}

// The manager's table has no destroy request, so only the client's proxy is freed.
void destroyManager(wl_proxy* manager) { wl_proxy_destroy(manager); }

}  // namespace quorvane::wayland
