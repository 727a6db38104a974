// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wayland/keycode_typing.h"

#include <bit>
#include <string>

#include "platform/wayland/keymap_text.h"

namespace quorvane::wayland {

// Turns a keystroke into presses and releases of keycodes by finding which keys hold its modifiers
// and wrapping them around its own key. Planning works only once setKeymap has been given a
// keymap, from which it makes a fresh xkb state and looks up a key for each modifier. The events
// plan appends are also fed to that state, so a Caps Lock left on by one stroke is known when the
// next is planned.
KeycodeTyping::KeycodeTyping(xkb_keymap* keymap, xkb_layout_index_t group) { setKeymap(keymap, group); }

void KeycodeTyping::setKeymap(xkb_keymap* keymap, xkb_layout_index_t group) {
    keymap_ = keymap;
    group_ = group;
    modifierKeys_.fill(0);
    state_.reset(keymap ? xkb_state_new(keymap) : nullptr);
    // Without a state, plan refuses every stroke and lockedModifiers reports 0.
    if (!state_) return;
    masks_ = ModifierMasks::of(keymap);
    findModifierKeys();
}

// The lowest keycode whose press alone sets exactly that modifier: the left
// keys (and Caps Lock for Lock) on every layout shipped.
void KeycodeTyping::findModifierKeys() {
    const xkb_keycode_t last = xkb_keymap_max_keycode(keymap_);
    for (xkb_keycode_t keycode = xkb_keymap_min_keycode(keymap_); keycode <= last; ++keycode) {
        if (xkb_keymap_num_layouts_for_key(keymap_, keycode) == 0) continue;
        // A fresh state for each key, so that a lock or latch set by one key cannot show up in the
        // test of the next.
        const XkbStatePtr probe(xkb_state_new(keymap_));
        xkb_state_update_mask(probe.get(), 0, 0, 0, 0, 0, group_);
        xkb_state_update_key(probe.get(), keycode, XKB_KEY_DOWN);
        const xkb_mod_mask_t held = xkb_state_serialize_mods(probe.get(), XKB_STATE_MODS_DEPRESSED);
        if (std::popcount(held) != 1) continue;
        // The single set bit gives the slot: a held mask of 0x4 has two trailing zeros and lands
        // in slot 2.
        xkb_keycode_t& slot = modifierKeys_[static_cast<std::size_t>(std::countr_zero(held))];
        if (slot == 0) slot = keycode;
    }
}

bool KeycodeTyping::plan(const KeyStroke& stroke, std::vector<KeyEvent>& events) {
    if (!state_) return false;
    XkbKey key;
    if (stroke.kind == KeyStroke::Kind::Physical) {
        key.keycode = xkb_keymap_key_by_name(keymap_, std::string(textOf(stroke.physicalKey)).c_str());
        if (key.keycode == XKB_KEYCODE_INVALID || xkb_keymap_num_layouts_for_key(keymap_, key.keycode) == 0)
            return false;
    } else {
        const auto found = findKeyFor(keymap_, group_, keysymOf(stroke));
        if (!found) return false;
        key = *found;
    }
    xkb_mod_mask_t modifiers = masks_.forPrefixes(stroke) | key.modifiers;
    // Caps Lock would change a character's case: paused around it, as a
    // person would; a key pressed by name keeps it, as a real key would.
    const xkb_keycode_t capsKey = masks_.lock ? modifierKeys_[std::countr_zero(masks_.lock)] : 0;
    // A missing Lock mask gives capsKey 0 above, since counting the zeros of 0 would index slot
    // 32, past the array.
    const bool pauseCaps =
        stroke.kind == KeyStroke::Kind::Character && capsKey != 0 && (lockedModifiers() & masks_.lock) != 0;
    if (pauseCaps) tap(events, capsKey);

    std::array<xkb_keycode_t, 32> held{};
    std::size_t count = 0;
    for (std::size_t bit = 0; bit < modifierKeys_.size(); ++bit) {
        if ((modifiers & (xkb_mod_mask_t{1} << bit)) == 0 || modifierKeys_[bit] == 0) continue;
        // The lock bit in a level's mask means Caps Lock is not required but tolerated.
        if ((xkb_mod_mask_t{1} << bit) == masks_.lock) continue;
        // Remembered in press order and let go in reverse: modifiers 0x81 press the keys of bits 0
        // and 7, then the stroke's key goes down and up, then bit 7's key is released before bit
        // 0's.
        held[count++] = modifierKeys_[bit];
        add(events, modifierKeys_[bit], true);
    }
    add(events, key.keycode, true);
    add(events, key.keycode, false);
    while (count > 0) add(events, held[--count], false);
    // The second tap locks Caps again, in state_ too, so the next character is paused in the same
    // way.
    if (pauseCaps) tap(events, capsKey);
    return true;
}

// The state moves on when an event is planned, not when it is sent: planned events that are
// dropped would leave the recorded locks wrong.
void KeycodeTyping::add(std::vector<KeyEvent>& events, xkb_keycode_t keycode, bool pressed) {
    events.push_back({keycode, pressed});
    xkb_state_update_key(state_.get(), keycode, pressed ? XKB_KEY_DOWN : XKB_KEY_UP);
}

void KeycodeTyping::tap(std::vector<KeyEvent>& events, xkb_keycode_t keycode) {
    add(events, keycode, true);
    add(events, keycode, false);
}

xkb_mod_mask_t KeycodeTyping::lockedModifiers() const {
    return state_ ? xkb_state_serialize_mods(state_.get(), XKB_STATE_MODS_LOCKED) : 0;
}

std::optional<xkb_keycode_t> KeycodeTyping::silentKey() const {
    if (keymap_ == nullptr) return std::nullopt;
    const std::vector<xkb_keycode_t> found = keysWithoutSymbols(keymap_, 1);
    if (found.empty()) return std::nullopt;
    return found.front();
}

}  // namespace quorvane::wayland
