// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Types through a compositor's remote desktop session (GNOME, KDE): keys as
// keycodes of the compositor's keymap, which XWayland mirrors, with the
// modifiers a stroke needs pressed around them.
#include <functional>
#include <memory>
#include <string>

#include "platform/key_sender.h"
#include "platform/keyboard_layout.h"
#include "platform/remote_desktop/remote_desktop_session.h"

namespace quorvane::remote_desktop {

struct RemoteDesktopKeyboard {
    // The X server's layout, for the legends; its changes reach the sender too.
    std::shared_ptr<KeyboardLayout> layout;
    std::unique_ptr<KeySender> sender;
};

// Opens `session` at once, so that a permission is asked at start and not
// in the middle of typing. Keys clicked before it is granted are kept and
// typed once it is. `fallback` types once the session has ended (XTest, for
// X11 programs). `onProblem` hears on the GUI thread why keys do not reach
// every program, and an empty text once they do again.
RemoteDesktopKeyboard makeRemoteDesktopKeyboard(std::unique_ptr<RemoteDesktopSession> session,
                                                std::shared_ptr<KeyboardLayout> xLayout,
                                                std::unique_ptr<KeySender> fallback,
                                                std::function<void(const std::string&)> onProblem);

}  // namespace quorvane::remote_desktop
