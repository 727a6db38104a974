// SPDX-License-Identifier: GPL-3.0-or-later
#include "access/repeatable_keys.h"

#include "keyboard/layout_keys.h"

#include <algorithm>

namespace quorvane {

bool isRepeatableKey(int index) {
    // The layout's extra keys type characters, as the letters do; Menu
    // repeats as a real one would, Super is a modifier.
    if (isExtraKey(static_cast<KeyIndex>(index))) return index != kSuperKey;
    if (!keyExists(index)) return false;
    const auto key = static_cast<KeyIndex>(index);
    return std::ranges::find(kModifierKeys, key) == kModifierKeys.end() &&
           std::ranges::find(kLockKeys, key) == kLockKeys.end();
}

}  // namespace quorvane
