// SPDX-License-Identifier: GPL-3.0-or-later
#include "keyboard/modifiers.h"

#include <algorithm>

namespace quorvane {
namespace {

constexpr KeyIndex kRightAltKeyIndex = 49;

enum class ModifierFlag { Shift, Ctrl, Alt, AltGr, Super };

struct ModifierKey {
    KeyIndex index;
    ModifierFlag flag;
};

// The two keys of a pair share one flag. A key added here must also be cleared in the else branch
// of track, through kModifierKeys or separately like Super, or its mark would outlast clicks on
// other keys.
constexpr std::array<ModifierKey, 7> kModifierTable{{
    {44, ModifierFlag::Shift},
    {51, ModifierFlag::Shift},
    {45, ModifierFlag::Ctrl},
    {50, ModifierFlag::Ctrl},
    {47, ModifierFlag::Alt},
    {49, ModifierFlag::Alt},
    {kSuperKey, ModifierFlag::Super},
}};

bool& flagOf(ModifierState& state, ModifierFlag flag) {
    switch (flag) {
    case ModifierFlag::Shift: return state.shiftArmed;
    case ModifierFlag::Ctrl: return state.ctrlArmed;
    case ModifierFlag::Alt: return state.altArmed;
    case ModifierFlag::AltGr: return state.altGrArmed;
    case ModifierFlag::Super: return state.superArmed;
    }
    return state.shiftArmed;  // unreachable
}

}  // namespace

KeyIndex ModifierState::track(KeyIndex index) {
    ModifierState& state = *this;
    const auto modifier = std::ranges::find(kModifierTable, index, &ModifierKey::index);
    if (modifier != kModifierTable.end()) {
        // The flag follows the key of the pair clicked last; each key keeps its own mark.
        bool& mark = state.bold[index];
        // A second click on Super leaves its mark false, which is what superGoesOutAlone reads, so
        // ask that after track has run.
        mark = !mark;
        // The table lists key 49 as Alt; with rightAltIsAltGr set, its click changes altGrArmed
        // and leaves altArmed alone.
        const bool altGr = modifier->flag == ModifierFlag::Alt && index == kRightAltKeyIndex && state.rightAltIsAltGr;
        flagOf(state, altGr ? ModifierFlag::AltGr : modifier->flag) = mark;
    } else {
        // Only marks are cleared: after SHT (44) and then a letter, bold[44] is false but
        // shiftArmed is still true when track returns.
        for (const KeyIndex key : kModifierKeys) state.bold[key] = false;
        state.bold[kSuperKey] = false;
    }
    // CL is not in the table, so its click has just cleared the modifier marks too; its own mark
    // changes only here.
    if (index == kCapsLockKey) {
        bool& mark = state.bold[kCapsLockKey];
        mark = !mark;
        state.capsLock = mark;
    }
    return index;
}

}  // namespace quorvane
