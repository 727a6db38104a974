// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The key chooser of the settings window: which texts its list offers and
// which key (or group of keys) a chosen or typed text stands for.
#include <span>
#include <string>
#include <string_view>

#include "keyboard/key_table.h"

namespace quorvane {

// The list entries, in the order the chooser shows them.
std::span<const std::string_view> selectorEntries();

// Turns the short names of the two-legend keys ("1".."9", "0", "-", "=", "~")
// into that key's caption, since only the caption can match a key. On a
// conversion the caller's text is replaced as well; the result is the text
// as it now stands.
std::string expandShortKeyName(std::string& text);

struct KeySelection {
    enum class Kind { NoKey, OneKey, KeysOnlyButton, AllKeys };
    Kind kind = Kind::NoKey;
    KeyIndex index = -1;  // meaningful only for OneKey

    friend bool operator==(const KeySelection&, const KeySelection&) = default;
};

KeySelection ResolveKeySelection(std::string_view text);

}  // namespace quorvane
