// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanning/switch_key_choice.h"

#include <algorithm>
#include <array>

namespace quorvane {
namespace {

// Keys that change or lock what other keys type, and the group switches.
constexpr std::array<std::string_view, 25> kModifierKeys{
    "Shift_L",
    "Shift_R",
    "Control_L",
    "Control_R",
    "Alt_L",
    "Alt_R",
    "Meta_L",
    "Meta_R",
    "Super_L",
    "Super_R",
    "Hyper_L",
    "Hyper_R",
    "Caps_Lock",
    "Shift_Lock",
    "Num_Lock",
    "ISO_Level3_Shift",
    "ISO_Level3_Latch",
    "ISO_Level3_Lock",
    "ISO_Level5_Shift",
    "ISO_Level5_Lock",
    "Mode_switch",
    "ISO_Next_Group",
    "ISO_Prev_Group",
    "ISO_First_Group",
    "ISO_Last_Group",
};

}  // namespace

// The first reason that fits is the one reported, so the order matters: "Shift_L" is refused as a
// modifier even when it is also the other switch. The empty name goes first, so two empty names
// are never taken for the same switch. Names are compared exactly, letter case included, so they
// must be spelled as X spells them.
SwitchKeyVerdict judgeSwitchKey(std::string_view keyName, std::string_view otherSwitchKey) {
    if (keyName.empty() || keyName == "NoSymbol") return SwitchKeyVerdict::NoName;
    if (keyName == "Escape") return SwitchKeyVerdict::CancelKey;
    if (std::ranges::find(kModifierKeys, keyName) != kModifierKeys.end()) return SwitchKeyVerdict::Modifier;
    if (keyName == otherSwitchKey) return SwitchKeyVerdict::OtherSwitch;
    return SwitchKeyVerdict::Accepted;
}

std::string switchKeyRefusalText(SwitchKeyVerdict verdict, std::string_view keyName) {
    // Only the Modifier and OtherSwitch sentences quote the name; for NoName it may be empty.
    const std::string key = "\"" + std::string(keyName) + "\"";
    switch (verdict) {
    case SwitchKeyVerdict::Accepted: return {};
    case SwitchKeyVerdict::NoName: return "That key has no name the X server knows; choose another.";
    case SwitchKeyVerdict::CancelKey: return "Escape cancels choosing a key, so it cannot be a switch; choose another.";
    case SwitchKeyVerdict::Modifier:
        return key + " changes what other keys type and cannot be a switch; choose another.";
    case SwitchKeyVerdict::OtherSwitch: return key + " is already the other switch; choose another.";
    }
    // Each enumerator returns above, so only a value outside the enumeration gets here.
    return {};
}

}  // namespace quorvane
