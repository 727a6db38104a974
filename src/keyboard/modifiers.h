// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sticky Shift, Ctrl and Alt, the Caps Lock toggle, and the bold marks that
// show them on their keys. Runs first on every key click.
#include <array>

#include "keyboard/key_table.h"

namespace quorvane {

inline constexpr KeyIndex kCapsLockKey = 43;
// The six modifier keys, in the order the mark-removing pass visits them.
inline constexpr std::array<KeyIndex, 6> kModifierKeys{44, 45, 47, 49, 50, 51};

struct ModifierState {
    bool shiftArmed = false;
    bool ctrlArmed = false;
    bool altArmed = false;
    bool altGrArmed = false;  // the third level, on layouts that have one
    bool superArmed = false;
    bool capsLock = false;
    // The right-hand ALT key arms AltGr instead of Alt (the layout has a third level).
    bool rightAltIsAltGr = false;
    // Bold mark per key index; only the modifier keys, Super and CL ever carry one.
    std::array<bool, kLastExtraKeyIndex + 1> bold{};

    bool isBold(int index) const { return index >= 0 && index < static_cast<int>(bold.size()) && bold[index]; }
    // The click on Super that disarmed it: Super goes out alone, as the
    // desktop's overview shortcut needs.
    bool superGoesOutAlone(KeyIndex clicked) const { return clicked == kSuperKey && !bold[kSuperKey]; }

    // Updates flags and marks for a click on `index`; returns it unchanged.
    KeyIndex track(KeyIndex index);
};

}  // namespace quorvane
