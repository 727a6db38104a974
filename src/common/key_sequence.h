// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads the key-sequence notation the keyboard hands to the key sender:
// "{a}" types a character, "{ENTER}" presses a named key, "{<AD01>}" presses
// the physical key of that XKB name (whatever the layout puts on it), and
// "+", "^", "%", "&", "#" in front of a braced item hold Shift, Ctrl, Alt,
// AltGr, Super for that one item.
// Pure text handling, so the X11 back end only has to deal with strokes.
#include <array>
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
    Super,  // the left Super (Windows, logo) key, alone
    Menu,   // the context menu key
};
inline constexpr NamedKey kLastNamedKey = NamedKey::Menu;

// An XKB key name ("AD01", "TLDE"): up to four characters, NUL-padded.
using PhysicalKeyName = std::array<char, 4>;

// The name from its text; nothing unless it is 1 to 4 ASCII letters, digits,
// "+" or "-" (the characters XKB key names use).
std::optional<PhysicalKeyName> physicalKeyNameFromText(std::string_view text);
std::string_view textOf(const PhysicalKeyName& name);

struct KeyStroke {
    enum class Kind { Character, Named, Physical };

    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool altGr = false;  // the third level's shift (ISO_Level3_Shift)
    bool super = false;  // the logo key's modifier (Mod4)
    Kind kind = Kind::Character;
    char32_t character = 0;              // meaningful for Kind::Character
    NamedKey key = NamedKey::Backspace;  // meaningful for Kind::Named
    PhysicalKeyName physicalKey{};       // meaningful for Kind::Physical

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
