// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which keys repeat while held: every key that types, but not the sticky
// modifiers (SHT, CTR, ALT, both sides) and not the lock keys (CL, NumLock,
// SL), whose repeating would only toggle their state back and forth.
#include <array>

#include "keyboard/key_table.h"
#include "keyboard/modifiers.h"

namespace quorvane {

inline constexpr KeyIndex kScrollLockKey = 108;
inline constexpr KeyIndex kNumLockKey = 110;

inline constexpr std::array<KeyIndex, 3> kLockKeys{kCapsLockKey, kScrollLockKey, kNumLockKey};

// False also for an index without a key.
bool isRepeatableKey(int index);

}  // namespace quorvane
