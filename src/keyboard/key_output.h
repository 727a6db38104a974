// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Builds the text a key click hands to the key sender: the key's sequence with
// the pending modifier prefixes and the Caps Lock upper-casing.
#include <string>
#include <string_view>

#include "keyboard/modifiers.h"

namespace quorvane {

// Consumes the pending modifiers that the output uses. Call after ModifierState::track.
std::string buildOutput(ModifierState& state, KeyIndex index);
// The same for `sequence` in place of the key's own.
std::string buildOutput(ModifierState& state, std::string_view sequence);

}  // namespace quorvane
