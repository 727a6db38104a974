// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanning/switch_key_choice.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

// Checks which keys may serve as a switch and what a refusal says. judgeSwitchKey weighs a key
// name against the one the other switch uses and returns a verdict, which switchKeyRefusalText
// turns into words, empty for an accepted key.
TEST(SwitchKeyChoice, KeysSwitchInterfacesSendAreTakenAndKeysTypingNeedsAreNot) {
    const struct {
        const char* key;
        const char* other;
        SwitchKeyVerdict verdict;
    } cases[] = {
        {"space", "F11", SwitchKeyVerdict::Accepted},
        {"Return", "space", SwitchKeyVerdict::Accepted},
        {"1", "2", SwitchKeyVerdict::Accepted},
        {"KP_Enter", "F11", SwitchKeyVerdict::Accepted},
        {"F12", "F11", SwitchKeyVerdict::Accepted},
        {"Escape", "F11", SwitchKeyVerdict::CancelKey},
        {"Shift_L", "F11", SwitchKeyVerdict::Modifier},
        {"Control_R", "F11", SwitchKeyVerdict::Modifier},
        {"ISO_Level3_Shift", "F11", SwitchKeyVerdict::Modifier},
        {"Caps_Lock", "F11", SwitchKeyVerdict::Modifier},
        {"Num_Lock", "F11", SwitchKeyVerdict::Modifier},
        {"ISO_Next_Group", "F11", SwitchKeyVerdict::Modifier},
        {"F11", "F11", SwitchKeyVerdict::OtherSwitch},
        {"", "F11", SwitchKeyVerdict::NoName},
        {"NoSymbol", "F11", SwitchKeyVerdict::NoName},
    };
    // The other key matters only when the names are the same: F11 is refused beside F11, while F12
    // beside it and "1" beside "2" are accepted. An empty name and "NoSymbol" both count as having
    // no name.
    for (const auto& c : cases) EXPECT_EQ(judgeSwitchKey(c.key, c.other), c.verdict) << c.key;
}

TEST(SwitchKeyChoice, EveryRefusalSaysWhyAndAnAcceptedKeyNeedsNoWord) {
    EXPECT_EQ(switchKeyRefusalText(SwitchKeyVerdict::Accepted, "space"), "");
    EXPECT_EQ(switchKeyRefusalText(SwitchKeyVerdict::OtherSwitch, "Return"),
              "\"Return\" is already the other switch; choose another.");
    // The refusals are listed by hand, so a new verdict is covered only once it is added here.
    for (const SwitchKeyVerdict verdict : {SwitchKeyVerdict::NoName, SwitchKeyVerdict::CancelKey,
                                           SwitchKeyVerdict::Modifier, SwitchKeyVerdict::OtherSwitch})
        EXPECT_NE(switchKeyRefusalText(verdict, "x"), "") << static_cast<int>(verdict);
}

}  // namespace
}  // namespace quorvane
