// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads the key-sequence notation the keyboard hands to the key sender:
// "{a}" types a character, "{ENTER}" presses a named key, and "+", "^", "%"
// in front of a braced item hold Shift, Ctrl, Alt for that one item.
// Pure text handling, so the X11 back end only has to deal with strokes.
#include <optional>
#include <string_view>
#include <vector>

namespace quorvane {

enum class NamedKey {
    Backspace,
    Tab,
    CapsLock,
    Enter,
    Down,
    Left,
    Right,
    Up,
    Delete,
    End,
    PageDown,
    Insert,
    Home,
    PageUp,
    Escape,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    ScrollLock,
    Break,
    NumLock,
    PrintScreen,
};

struct KeyStroke {
    enum class Kind { Character, Named };

    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    Kind kind = Kind::Character;
    char32_t character = 0;              // meaningful for Kind::Character
    NamedKey key = NamedKey::Backspace;  // meaningful for Kind::Named

    bool operator==(const KeyStroke&) const = default;
};

// Malformed items and unknown names are dropped one by one; the rest of the
// text still yields its strokes.
std::vector<KeyStroke> parseKeySequence(std::string_view text);
// The same into `strokes`, replacing what it held and keeping its capacity.
void parseKeySequence(std::string_view text, std::vector<KeyStroke>& strokes);

// The notation's name ("PGDN") for a key, and back; names match in any case.
std::optional<NamedKey> namedKeyFromName(std::string_view name);
std::string_view nameOf(NamedKey key);

}  // namespace quorvane
