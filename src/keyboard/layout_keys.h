// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keys that follow the keyboard layout: which physical key each stands
// for, and what it shows for the symbols the layout puts on that key. Pure
// rules: fed the symbols (from the X server, or from a test's table), they
// need no server.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/key_sequence.h"
#include "common/key_symbols.h"
#include "keyboard/key_face.h"
#include "keyboard/key_table.h"

namespace quorvane {

// The right-hand ALT key, which becomes AltGr on layouts with a third level.
inline constexpr KeyIndex kRightAltKey = 49;
inline constexpr std::string_view kAltGrCaption = "AltGr";

struct LayoutKey {
    KeyIndex index;
    std::string_view name;  // the XKB name of the physical key ("AD01")
    KeySymbols us;          // what it types on a US layout, as the key table says
};

// Every key of the main block that types a character, in key table order.
std::span<const LayoutKey> layoutKeys();
// nullptr for a key that does not follow the layout (special keys); the
// extra keys below count as following it.
const LayoutKey* layoutKeyAt(KeyIndex index);

// Physical keys the key table has no key for: the US ";" and "'" places
// (AC10, AC11), the ISO key left of Z (LSGT), the Brazilian and Japanese key
// right of "/" (AB11) and the Japanese one left of BS (AE13), shown as their
// role says (below); and the Super and Menu keys, which the PC arrangement
// shows. Their places are stored in a record of their own.
enum class ExtraKeyRole : std::uint8_t {
    FollowsLayout,   // shown while it types a character no other key types
    OwnKeyOfLayout,  // shown wherever the layout has the key at all (Brazilian, Japanese)
    Super,
    Menu,
};
// Whether the layout decides what the key shows and types.
constexpr bool followsLayout(ExtraKeyRole role) {
    return role == ExtraKeyRole::FollowsLayout || role == ExtraKeyRole::OwnKeyOfLayout;
}

struct ExtraLayoutKey {
    LayoutKey key;  // `us` holds what a US keyboard has there (none for LSGT)
    ExtraKeyRole role;
    std::string_view selectorName;  // how the key selector lists it
    float left;                     // where it is built, in twips, in free space
    float top;
    float width;
    float height;
};
std::span<const ExtraLayoutKey, kExtraKeyCount> extraLayoutKeys();
bool isExtraKey(KeyIndex index);

// The position of an extra key in extraLayoutKeys(); nothing for another index.
std::optional<std::size_t> extraKeyPosition(KeyIndex index);

// Which extra keys show, in extraLayoutKeys() order, for the symbols of the
// layout keys (`layoutSymbols`, one per layoutKeys() entry) and of the extra
// keys (none for Super and Menu, which the layout does not decide). One that
// follows the layout shows when its unshifted or shifted symbol is one no
// layout key types at any level: so on a US layout ; and ' show (the ISO
// key's < > come from , and .), on German ö, ä and <. The Brazilian and
// Japanese keys show wherever the layout has them (Brazilian / ? also sit on
// AltGr Q and W, yet the key is on every such keyboard).
std::array<bool, kExtraKeyCount> shownExtraKeys(std::span<const KeySymbols> layoutSymbols,
                                                std::span<const KeySymbols> extraSymbols);
PhysicalKeyName physicalNameOf(const LayoutKey& key);

struct LayoutKeyLook {
    KeyLegends legends;
    std::string accessibleName;
    bool blank = false;     // no symbol on this layout: shown empty and disabled
    bool sameAsUs = false;  // the US symbols: the key table's caption and sequence stay
};

// What the key shows for `symbols`: keycap places (shifted above, unshifted
// below, third level bottom right), a letter as its one capital.
LayoutKeyLook lookOf(const LayoutKey& key, const KeySymbols& symbols);

// Whether any of these symbols has a third level: the layout then has AltGr.
bool hasThirdLevel(std::span<const KeySymbols> symbols);

// A legend for a keysym: the character it types, the accent of a dead key,
// or a short readable name; empty for NoSymbol.
std::string legendOf(std::uint32_t keysym);
// The character (UTF-8) the keysym types by itself; nothing for dead keys,
// controls, NoSymbol and keysyms that type nothing.
std::optional<std::string> characterOf(std::uint32_t keysym);

}  // namespace quorvane

namespace quorvane {

// The character a click on the key types with these modifiers, as the
// key-sequence notation writes it ("{ü}"), for what follows the typing
// (word suggestions); empty for a dead key, which types nothing yet.
// Nothing when the symbol prints nothing.
std::optional<std::string> typedSequenceOf(const KeySymbols& symbols, bool shift, bool altGr, bool capsLock);

}  // namespace quorvane
