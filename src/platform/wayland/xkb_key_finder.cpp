// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wayland/xkb_key_finder.h"

#include "common/named_keysyms.h"
#include "platform/wayland/keymap_text.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <array>
#include <bit>
#include <memory>
#include <utility>
#include <string>

namespace quorvane::wayland {
namespace {

// A modifier the keymap doesn't define gives 0, which adds nothing when ORed into a set and
// matches nothing when tested with &. Index 3 gives 1 << 3 = 8.
xkb_mod_mask_t maskOf(xkb_keymap* keymap, const char* name) {
    const xkb_mod_index_t index = xkb_keymap_mod_get_index(keymap, name);
    return index == XKB_MOD_INVALID ? 0 : xkb_mod_mask_t{1} << index;
}

// X clients (through XWayland) see keycodes up to 255 only: a key above
// them counts only where no other types the symbol. Then fewer modifiers.
constexpr xkb_keycode_t kHighestXKeycode = 255;
// Pairs compare left to right, so the keycode range outweighs the modifier count: keycode 50 with
// two modifiers, {false, 2}, beats keycode 300 with none, {true, 0}.
std::pair<bool, int> cost(const XkbKey& key) { return {key.keycode > kHighestXKeycode, std::popcount(key.modifiers)}; }

}  // namespace

// Modifier indexes belong to the keymap they were looked up in, so the masks must be taken again
// whenever the keymap is replaced, as the sender does on adopting the compositor's layout.
ModifierMasks ModifierMasks::of(xkb_keymap* keymap) {
    ModifierMasks masks;
    masks.shift = maskOf(keymap, XKB_MOD_NAME_SHIFT);
    masks.lock = maskOf(keymap, XKB_MOD_NAME_CAPS);
    masks.control = maskOf(keymap, XKB_MOD_NAME_CTRL);
    masks.alt = maskOf(keymap, XKB_MOD_NAME_ALT);
    masks.super = maskOf(keymap, XKB_MOD_NAME_LOGO);
    // Every layout shipped with xkeyboard-config puts the third level on Mod5.
    masks.altGr = maskOf(keymap, "Mod5");
    return masks;
}

// Caps Lock has no prefix, so `lock` never enters the result.
xkb_mod_mask_t ModifierMasks::forPrefixes(const KeyStroke& stroke) const {
    return (stroke.shift ? shift : 0) | (stroke.ctrl ? control : 0) | (stroke.alt ? alt : 0) |
           (stroke.altGr ? altGr : 0) | (stroke.super ? super : 0);
}

// Scans the whole keymap by ascending keycode and keeps the cheapest candidate seen so far.
std::optional<XkbKey> findKeyFor(xkb_keymap* keymap, xkb_layout_index_t layout, xkb_keysym_t keysym) {
    if (keymap == nullptr || keysym == XKB_KEY_NoSymbol) return std::nullopt;
    const xkb_mod_mask_t lock = maskOf(keymap, XKB_MOD_NAME_CAPS);
    std::optional<XkbKey> best;
    const xkb_keycode_t last = xkb_keymap_max_keycode(keymap);
    for (xkb_keycode_t keycode = xkb_keymap_min_keycode(keymap); keycode <= last; ++keycode) {
        const xkb_layout_index_t layouts = xkb_keymap_num_layouts_for_key(keymap, keycode);
        if (layouts == 0) continue;
        // A key with fewer layouts than the keymap shows its first one in the others.
        const xkb_layout_index_t keyLayout = layout < layouts ? layout : 0;
        const xkb_level_index_t levels = xkb_keymap_num_levels_for_key(keymap, keycode, keyLayout);
        for (xkb_level_index_t level = 0; level < levels; ++level) {
            const xkb_keysym_t* symbols = nullptr;
            const int count = xkb_keymap_key_get_syms_by_level(keymap, keycode, keyLayout, level, &symbols);
            // A level that yields several keysyms at once would type more than the one asked for,
            // so only single-symbol levels match.
            if (count != 1 || symbols[0] != keysym) continue;
            // One level may be reached by several modifier combinations; at most 16 of them are
            // weighed.
            std::array<xkb_mod_mask_t, 16> masks{};
            const std::size_t found =
                xkb_keymap_key_get_mods_for_level(keymap, keycode, keyLayout, level, masks.data(), masks.size());
            for (std::size_t i = 0; i < found; ++i) {
                if ((masks[i] & lock) != 0) continue;
                const XkbKey candidate{keycode, masks[i]};
                // Strictly less, so on equal cost the lowest keycode, and its first matching
                // level, wins.
                if (!best || cost(candidate) < cost(*best)) best = candidate;
            }
        }
    }
    return best;
}

KeySymbols symbolsOfKey(xkb_keymap* keymap, const PhysicalKeyName& name, xkb_layout_index_t layout) {
    if (keymap == nullptr) return {};
    const xkb_keycode_t keycode = xkb_keymap_key_by_name(keymap, std::string(textOf(name)).c_str());
    if (keycode == XKB_KEYCODE_INVALID || xkb_keymap_num_layouts_for_key(keymap, keycode) == 0) return {};
    const ModifierMasks masks = ModifierMasks::of(keymap);
    const XkbStatePtr state(xkb_state_new(keymap));
    if (!state) return {};
    const auto symbolWith = [&](xkb_mod_mask_t modifiers) -> std::uint32_t {
        // Replaces the state's whole modifier and layout set, so no call depends on the one
        // before; `layout` goes in as the locked layout.
        xkb_state_update_mask(state.get(), modifiers, 0, 0, 0, 0, layout);
        return xkb_state_key_get_one_sym(state.get(), keycode);
    };
    const auto levelWith = [&](xkb_mod_mask_t modifiers) {
        xkb_state_update_mask(state.get(), modifiers, 0, 0, 0, 0, layout);
        return xkb_state_key_get_level(state.get(), keycode, xkb_state_key_get_layout(state.get(), keycode));
    };
    KeySymbols symbols;
    symbols.plain = symbolWith(0);
    symbols.shifted = symbolWith(masks.shift);
    // With no third-level modifier both AltGr fields stay 0, since the lookups would only repeat
    // the first two.
    if (masks.altGr != 0) {
        const xkb_level_index_t plainLevel = levelWith(0);
        const xkb_level_index_t shiftLevel = levelWith(masks.shift);
        const xkb_level_index_t altGrLevel = levelWith(masks.altGr);
        const xkb_level_index_t bothLevel = levelWith(masks.altGr | masks.shift);
        // Levels are compared, not symbols. On a two-level key AltGr leaves level 0, the plain
        // one, so the field stays 0; on a four-level key it reaches level 2 and is kept, even if
        // the symbol there repeats another.
        if (altGrLevel != plainLevel && altGrLevel != shiftLevel) symbols.altGr = symbolWith(masks.altGr);
        if (bothLevel != plainLevel && bothLevel != shiftLevel)
            symbols.shiftAltGr = symbolWith(masks.altGr | masks.shift);
    }
    return symbols;
}

xkb_keysym_t keysymOf(const KeyStroke& stroke) {
    switch (stroke.kind) {
    case KeyStroke::Kind::Character: return xkb_utf32_to_keysym(stroke.character);
    case KeyStroke::Kind::Named: return keysymOf(stroke.key);
    case KeyStroke::Kind::Physical: break;
    }
    // Physical strokes end here; findKeyFor finds nothing for this value and the sender's search
    // for missing symbols skips it.
    return XKB_KEY_NoSymbol;
}

}  // namespace quorvane::wayland
