// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/x_server_keymap.h"

#include <QGuiApplication>

#include <xkbcommon/xkbcommon-x11.h>

namespace quorvane::x11 {

// Fetches the core keyboard's keymap from the server into the caller's context, then the group in
// effect; failing at any step before the group returns nothing.
std::optional<ServerKeymap> readServerKeymap(xkb_context* context) {
    // Null when Qt runs on another platform plugin, such as Wayland.
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (connection == nullptr || context == nullptr) return std::nullopt;
    // XKB must be set up on this connection before the device requests below.
    if (!xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr))
        return std::nullopt;
    const std::int32_t device = xkb_x11_get_core_keyboard_device_id(connection);
    if (device < 0) return std::nullopt;
    ServerKeymap read;
    read.keymap.reset(xkb_x11_keymap_new_from_device(context, connection, device, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!read.keymap) return std::nullopt;
    // Without a state the keymap is still returned, with group 0; a locked second layout normally
    // reads as 1.
    if (const wayland::XkbStatePtr state{xkb_x11_state_new_from_device(read.keymap.get(), connection, device)})
        read.group = xkb_state_serialize_layout(state.get(), XKB_STATE_LAYOUT_EFFECTIVE);
    return read;
}

}  // namespace quorvane::x11
