// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Strokes as bare key events in the compositor's keymap, with the modifier
// keys a stroke needs pressed around its key: for the ways in that carry no
// modifier state of their own (GNOME's remote desktop, KWin's fake input).
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include <xkbcommon/xkbcommon.h>

#include "common/key_sequence.h"
#include "platform/wayland/keymap_text.h"
#include "platform/wayland/xkb_key_finder.h"

namespace quorvane::wayland {

struct KeyEvent {
    xkb_keycode_t keycode = 0;  // XKB numbering: evdev's plus 8
    bool pressed = false;
    bool operator==(const KeyEvent&) const = default;
};

class KeycodeTyping {
public:
    // `keymap` is not owned and must outlive its use here.
    explicit KeycodeTyping(xkb_keymap* keymap = nullptr, xkb_layout_index_t group = 0);
    // Another keymap or group (the layout changed); the locks start released.
    void setKeymap(xkb_keymap* keymap, xkb_layout_index_t group);

    // Appends the events that type `stroke`. False, appending nothing, when
    // no key of the keymap types it.
    bool plan(const KeyStroke& stroke, std::vector<KeyEvent>& events);
    // The locked modifiers our events have left (Caps Lock pressed on the keyboard).
    xkb_mod_mask_t lockedModifiers() const;
    // A key that types nothing, to wake a fresh session without typing.
    std::optional<xkb_keycode_t> silentKey() const;

private:
    void findModifierKeys();
    void add(std::vector<KeyEvent>& events, xkb_keycode_t keycode, bool pressed);
    void tap(std::vector<KeyEvent>& events, xkb_keycode_t keycode);

    xkb_keymap* keymap_ = nullptr;
    xkb_layout_index_t group_ = 0;
    ModifierMasks masks_;
    // The key whose press alone holds each real modifier; 0 where none does.
    std::array<xkb_keycode_t, 32> modifierKeys_{};
    // Our record of what the events did to the keyboard: the locks.
    XkbStatePtr state_;
};

}  // namespace quorvane::wayland
