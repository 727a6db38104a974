// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which key of an XKB keymap types a symbol, and with which modifiers held:
// the rule the Wayland sender types by, asked of the keymap it uploaded.
#include <optional>

#include <xkbcommon/xkbcommon.h>

#include "common/key_sequence.h"

namespace quorvane::wayland {

struct XkbKey {
    xkb_keycode_t keycode = 0;
    xkb_mod_mask_t modifiers = 0;  // to hold as depressed modifiers while the key goes out
    bool operator==(const XkbKey&) const = default;
};

// The real modifiers a stroke's prefixes hold, as masks of one keymap.
struct ModifierMasks {
    xkb_mod_mask_t shift = 0;
    xkb_mod_mask_t lock = 0;
    xkb_mod_mask_t control = 0;
    xkb_mod_mask_t alt = 0;
    xkb_mod_mask_t altGr = 0;  // the third level's modifier
    xkb_mod_mask_t super = 0;  // the logo key's modifier (Mod4)

    static ModifierMasks of(xkb_keymap* keymap);
    xkb_mod_mask_t forPrefixes(const KeyStroke& stroke) const;
};

// The key that types `keysym` in `layout` with the fewest modifiers held,
// one that X11 programs can receive (keycode 255 or below) before any other;
// levels reached only through Caps Lock do not count. Nothing when the
// keymap has no such key.
std::optional<XkbKey> findKeyFor(xkb_keymap* keymap, xkb_layout_index_t layout, xkb_keysym_t keysym);

// The keysym a stroke types: its character's, or its named key's; nothing
// for a physical key, which goes out by its name.
xkb_keysym_t keysymOf(const KeyStroke& stroke);

}  // namespace quorvane::wayland

#include "common/key_symbols.h"

namespace quorvane::wayland {

// What the key of that XKB name types in `layout` with nothing, Shift, the
// third level's modifier and both held, as the keys' legends show it; all 0
// for a key the keymap lacks. The third level counts only where it differs
// from the first two, as on X11.
KeySymbols symbolsOfKey(xkb_keymap* keymap, const PhysicalKeyName& name, xkb_layout_index_t layout);

}  // namespace quorvane::wayland
