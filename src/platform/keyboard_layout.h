// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The X server's keyboard layout as the keys' legends need it: what each
// physical key types in the group in effect, and a call when that changes.
// The key sender types from the same keymap.
#include <functional>

#include "common/key_sequence.h"
#include "common/key_symbols.h"

namespace quorvane {

class KeyboardLayout {
public:
    virtual ~KeyboardLayout() = default;
    // The key of that XKB name in the group in effect now; all 0 when the
    // keymap has no such key or no symbols on it.
    virtual KeySymbols symbolsOf(const PhysicalKeyName& key) = 0;
    // Called on the GUI thread soon after the group or the keymap changed
    // (several changes in a row make one call).
    virtual void setChangeHandler(std::function<void()> handler) = 0;
};

}  // namespace quorvane
