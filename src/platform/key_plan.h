// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The X requests that type a text, worked out before they are sent: the same
// list goes out over Qt's connection or, for a click, from the thread that
// sees the pointer button's release first.
#include <cstdint>
#include <vector>

namespace quorvane {

struct KeyAction {
    enum class Kind : std::uint8_t { Press, Release, LockCaps, UnlockCaps };
    Kind kind;
    std::uint8_t keycode = 0;  // for Press and Release
};

// What the keyboard was assumed to be like when the actions were chosen: a
// different Caps Lock or layout would make them type something else.
struct KeyboardLocks {
    unsigned lockedModifiers = 0;
    int group = 0;
    bool operator==(const KeyboardLocks&) const = default;
};

struct KeyPlan {
    std::vector<KeyAction> actions;
    KeyboardLocks locks;

    void clear() { actions.clear(); }
};

}  // namespace quorvane
