#include "keyboard/modifiers.h"

#include <algorithm>

namespace quorvane {
namespace {

enum class ModifierFlag { Shift, Ctrl, Alt };

struct ModifierKey {
    KeyIndex index;
    ModifierFlag flag;
};

constexpr std::array<ModifierKey, 6> kModifierTable{{
    {44, ModifierFlag::Shift},
    {51, ModifierFlag::Shift},
    {45, ModifierFlag::Ctrl},
    {50, ModifierFlag::Ctrl},
    {47, ModifierFlag::Alt},
    {49, ModifierFlag::Alt},
}};

bool& flagOf(ModifierState& state, ModifierFlag flag) {
    switch (flag) {
    case ModifierFlag::Shift: return state.fShift;
    case ModifierFlag::Ctrl: return state.fCtrl;
    case ModifierFlag::Alt: return state.fAlt;
    }
    return state.fShift;  // unreachable
}

}  // namespace

KeyIndex CheckType(ModifierState& state, KeyIndex IndexInt) {
    const auto modifier = std::ranges::find(kModifierTable, IndexInt, &ModifierKey::index);
    if (modifier != kModifierTable.end()) {
        // The flag follows the key of the pair clicked last; each key keeps its own mark.
        bool& mark = state.bold[IndexInt];
        mark = !mark;
        flagOf(state, modifier->flag) = mark;
    } else {
        for (const KeyIndex key : kModifierKeys) state.bold[key] = false;
    }
    if (IndexInt == kCapsLockKey) {
        bool& mark = state.bold[kCapsLockKey];
        mark = !mark;
        state.fCaps = mark;
    }
    return IndexInt;
}

}  // namespace quorvane
