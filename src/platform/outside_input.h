// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Input that reached the X server from elsewhere than this keyboard: keys of
// a real keyboard (the keyboard's own keys come through the XTest device and
// are told apart) and pointer buttons pressed outside the keyboard's window.
// Either may move the caret in the application typed into.
#include <cstdint>

namespace quorvane {

struct OutsideInputCounts {
    std::uint64_t physicalKeyPresses = 0;
    std::uint64_t pointerPressesOutside = 0;
};

class OutsideInputWatch {
public:
    virtual ~OutsideInputWatch() = default;
    // The keyboard's top-level X window: presses inside it are its own. 0
    // stops counting pointer presses (each costs a round trip to the server).
    virtual void setOwnWindow(std::uint32_t window) = 0;
    // Counted since the watch started; only differences mean anything.
    virtual OutsideInputCounts counts() const = 0;
};

}  // namespace quorvane
