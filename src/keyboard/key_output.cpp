// SPDX-License-Identifier: GPL-3.0-or-later
#include "keyboard/key_output.h"
#include "common/ascii.h"

#include <array>

namespace quorvane {
namespace {

// Builds the text of one click by putting the symbols of pending modifiers in front of a key
// sequence, clearing each flag it uses, and then applying Caps Lock.
struct Prefix {
    bool ModifierState::*flag;
    char symbol;
};

// Applied in this order, each in front of the last: Ctrl ends up outermost.
constexpr std::array<Prefix, 5> kPrefixes{{
    {&ModifierState::shiftArmed, '+'},
    {&ModifierState::superArmed, '#'},
    {&ModifierState::altGrArmed, '&'},
    {&ModifierState::altArmed, '%'},
    {&ModifierState::ctrlArmed, '^'},
}};

}  // namespace

std::string buildOutput(ModifierState& state, KeyIndex index) { return buildOutput(state, keySequence(index)); }

std::string buildOutput(ModifierState& state, std::string_view sequence) {
    std::string output{sequence};
    for (const Prefix& prefix : kPrefixes) {
        bool& pending = state.*(prefix.flag);
        // An empty sequence leaves the flags pending for the next key. With Shift and Ctrl
        // pending, "{a}" becomes "+{a}", then "^+{a}".
        if (pending && !output.empty()) {
            output.insert(output.begin(), prefix.symbol);
            pending = false;
        }
    }
    // Runs over the whole text, names in braces included; the prefix symbols have no case.
    if (state.capsLock) {
        for (char& c : output) c = asciiUpper(c);
    }
    return output;
}

}  // namespace quorvane
