// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Types into native Wayland programs (and XWayland ones) through the
// compositor's virtual keyboard, on the program's own Wayland connection.
#include <functional>
#include <memory>
#include <string>

#include "platform/key_sender.h"

namespace quorvane::wayland {

class WaylandConnection;
class XkbLayout;

// Null when the compositor refused the virtual keyboard. `fallback` types
// once the connection is lost (XTest, for X11 programs); `onLost` is told
// why, once, on the GUI thread.
std::unique_ptr<KeySender> makeVirtualKeyboardSender(std::shared_ptr<WaylandConnection> connection,
                                                     std::shared_ptr<XkbLayout> layout,
                                                     std::unique_ptr<KeySender> fallback,
                                                     std::function<void(const std::string&)> onLost);

}  // namespace quorvane::wayland
