// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opens the way keystrokes leave the program, once at start: the session is
// probed, a route chosen by the rule in sender_route.h, and its sender and
// keymap made. The composition root's one call for typing.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/dock_strut.h"
#include "platform/key_sender.h"
#include "platform/keyboard_layout.h"
#include "platform/sender_route.h"

namespace quorvane {

struct TypingRoute {
    std::optional<SenderRoute> route;
    std::shared_ptr<KeyboardLayout> layout;
    std::unique_ptr<KeySender> sender;
    // Why keys will not reach every program; empty when they will.
    std::string problem;
    // Keeps other windows out of a docked keyboard's strip where X11 struts
    // do not (a wlroots compositor's layer shell); null leaves it to them.
    std::unique_ptr<DockStrut> edgeReservation;
    // A Wayland compositor runs the session (whichever route was taken).
    bool waylandSession = false;
};

// `onLost` hears, on the GUI thread, that a route failed after start.
TypingRoute openTypingRoute(SenderRequest request, std::function<void(const std::string&)> onLost);

// The route a start would take, without Qt: for --version.
std::optional<SenderRoute> probeTypingRoute(SenderRequest request);

}  // namespace quorvane
