// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/named_keysyms.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <array>

namespace quorvane {
namespace {

// Gives the X keysym that types a named key, by a linear search through a constexpr table of key
// and keysym pairs that a static_assert holds to one row for each enumerator.
struct NamedKeysym {
    NamedKey key;
    std::uint32_t keysym;
};
// Rows may stand in any order, since the lookup compares the key field and not the position. Some
// names differ between the two sides: Break goes out as Pause, and Super as the left-hand Super_L.
constexpr std::array kNamedKeysyms{
    NamedKeysym{NamedKey::Backspace, XKB_KEY_BackSpace},
    NamedKeysym{NamedKey::Tab, XKB_KEY_Tab},
    NamedKeysym{NamedKey::CapsLock, XKB_KEY_Caps_Lock},
    NamedKeysym{NamedKey::Enter, XKB_KEY_Return},
    NamedKeysym{NamedKey::Down, XKB_KEY_Down},
    NamedKeysym{NamedKey::Left, XKB_KEY_Left},
    NamedKeysym{NamedKey::Right, XKB_KEY_Right},
    NamedKeysym{NamedKey::Up, XKB_KEY_Up},
    NamedKeysym{NamedKey::Delete, XKB_KEY_Delete},
    NamedKeysym{NamedKey::End, XKB_KEY_End},
    NamedKeysym{NamedKey::PageDown, XKB_KEY_Next},
    NamedKeysym{NamedKey::Insert, XKB_KEY_Insert},
    NamedKeysym{NamedKey::Home, XKB_KEY_Home},
    NamedKeysym{NamedKey::PageUp, XKB_KEY_Prior},
    NamedKeysym{NamedKey::Escape, XKB_KEY_Escape},
    NamedKeysym{NamedKey::F1, XKB_KEY_F1},
    NamedKeysym{NamedKey::F2, XKB_KEY_F2},
    NamedKeysym{NamedKey::F3, XKB_KEY_F3},
    NamedKeysym{NamedKey::F4, XKB_KEY_F4},
    NamedKeysym{NamedKey::F5, XKB_KEY_F5},
    NamedKeysym{NamedKey::F6, XKB_KEY_F6},
    NamedKeysym{NamedKey::F7, XKB_KEY_F7},
    NamedKeysym{NamedKey::F8, XKB_KEY_F8},
    NamedKeysym{NamedKey::F9, XKB_KEY_F9},
    NamedKeysym{NamedKey::F10, XKB_KEY_F10},
    NamedKeysym{NamedKey::F11, XKB_KEY_F11},
    NamedKeysym{NamedKey::F12, XKB_KEY_F12},
    NamedKeysym{NamedKey::ScrollLock, XKB_KEY_Scroll_Lock},
    NamedKeysym{NamedKey::Break, XKB_KEY_Pause},
    NamedKeysym{NamedKey::NumLock, XKB_KEY_Num_Lock},
    NamedKeysym{NamedKey::PrintScreen, XKB_KEY_Print},
    NamedKeysym{NamedKey::Super, XKB_KEY_Super_L},
    NamedKeysym{NamedKey::Menu, XKB_KEY_Menu},
};
// Menu is enumerator 32, so the table must have 33 rows. Only the number is checked, not which
// keys the rows name; a key added after Menu must also move kLastNamedKey, or the expected count
// stays behind.
static_assert(kNamedKeysyms.size() == static_cast<std::size_t>(kLastNamedKey) + 1, "every named key needs a keysym");

}  // namespace

std::uint32_t keysymOf(NamedKey key) {
    for (const NamedKeysym& entry : kNamedKeysyms)
        if (entry.key == key) return entry.keysym;
    // Reached only by a value that has no row; NoSymbol is 0.
    return XKB_KEY_NoSymbol;
}

}  // namespace quorvane
