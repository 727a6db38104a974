// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What one physical key types in the keyboard group in effect, by the
// modifiers held: plain data passed from the keymap to the keys' legends.
#include <cstdint>

namespace quorvane {

// X keysym values; 0 (NoSymbol) where the key has nothing at that level.
struct KeySymbols {
    std::uint32_t plain = 0;
    std::uint32_t shifted = 0;
    std::uint32_t altGr = 0;       // the third level; 0 when the key has none
    std::uint32_t shiftAltGr = 0;  // the fourth level

    bool isEmpty() const { return plain == 0 && shifted == 0 && altGr == 0 && shiftAltGr == 0; }
    bool operator==(const KeySymbols&) const = default;
};

}  // namespace quorvane
