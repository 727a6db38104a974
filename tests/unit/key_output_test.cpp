// SPDX-License-Identifier: GPL-3.0-or-later
#include "keyboard/key_output.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace quorvane {
namespace {

// Names used in the worked examples below.
const std::map<std::string, KeyIndex> kKeyNamed{
    {"A", 0},    {"C", 2},     {"F", 5},    {"7", 33},  {"1", 27},     {"/", 52},     {"SHT", 44},         {"rSHT", 51},
    {"CTR", 50}, {"rCTR", 45}, {"ALT", 47}, {"CL", 43}, {"Enter", 57}, {"SPACE", 48}, {"Super", kSuperKey}};

// Clicks the keys in order; returns every non-empty text handed to the sender.
std::vector<std::string> click(ModifierState& state, const std::vector<std::string>& keys) {
    // The state belongs to the caller and outlives the call, so a test can split one series of
    // clicks over several calls and look at the flags in between.
    std::vector<std::string> sent;
    for (const auto& name : keys) {
        // at() throws for a name missing from the map, so a mistyped name fails the test instead
        // of clicking key 0.
        const KeyIndex index = kKeyNamed.at(name);
        // The click is tracked before its text is built. For SHT then A, the first click arms
        // Shift and yields an empty text, which is left out; the second finds Shift still armed,
        // yields "+{a}" and leaves it disarmed.
        state.track(index);
        if (auto output = buildOutput(state, index); !output.empty()) sent.push_back(output);
    }
    return sent;
}

// The two lists need not be equally long, since a modifier click adds nothing to the sent texts:
// SHT and A are two clicks but one text.
struct Example {
    std::vector<std::string> clicks;
    std::vector<std::string> sent;
};

TEST(KeyOutput, WorkedExamplesSendExactlyTheseTexts) {
    const Example examples[] = {
        {{"A"}, {"{a}"}},
        {{"SHT", "A"}, {"+{a}"}},
        {{"CTR", "C"}, {"^{c}"}},
        {{"ALT", "F"}, {"%{f}"}},
        {{"CTR", "ALT", "SHT", "A"}, {"^%+{a}"}},
        {{"SHT", "SHT", "A"}, {"{a}"}},
        {{"SHT", "7"}, {"+{7}"}},
        {{"CL", "A"}, {"{CAPSLOCK}", "{A}"}},
        {{"CL", "SHT", "A"}, {"{CAPSLOCK}", "+{A}"}},
        {{"SHT", "CL"}, {"+{CAPSLOCK}"}},
        {{"CL", "CL", "A"}, {"{CAPSLOCK}", "{CAPSLOCK}", "{a}"}},
        {{"SHT", "rSHT", "A"}, {"+{a}"}},
        {{"SHT", "rSHT", "SHT", "A"}, {"{a}"}},
        {{"SHT", "CTR", "A"}, {"^+{a}"}},
        {{"CL", "1", "/", "Enter", "SPACE"}, {"{CAPSLOCK}", "{1}", "{/}", "{ENTER}", "{ }"}},
        // Super is sticky as CTR is; clicked twice in a row it goes out alone.
        {{"Super", "A"}, {"#{a}"}},
        {{"Super", "SHT", "A"}, {"#+{a}"}},
        {{"CTR", "Super", "A"}, {"^#{a}"}},
        {{"Super", "A", "A"}, {"#{a}", "{a}"}},
    };
    for (const auto& example : examples) {
        ModifierState state;
        EXPECT_EQ(click(state, example.clicks), example.sent)
            << "clicks starting with " << example.clicks.front() << " (" << example.clicks.size() << " clicks)";
    }
}

// Super's own output is decided by the key pad from the state the click left;
// here the rule it asks.
TEST(Modifiers, SuperClickedAgainDisarmsAndGoesOutAlone) {
    ModifierState state;
    state.track(kSuperKey);
    EXPECT_TRUE(state.superArmed);
    EXPECT_TRUE(state.isBold(kSuperKey));
    EXPECT_FALSE(state.superGoesOutAlone(kSuperKey));
    state.track(kSuperKey);
    EXPECT_FALSE(state.superArmed);
    EXPECT_FALSE(state.isBold(kSuperKey));
    EXPECT_TRUE(state.superGoesOutAlone(kSuperKey));
    // Another key clears Super's mark as it clears the others'.
    state.track(kSuperKey);
    state.track(0);
    EXPECT_FALSE(state.isBold(kSuperKey));
}

TEST(KeyOutput, ModifierClickSendsNothingAndStaysPending) {
    ModifierState state;
    state.track(44);
    EXPECT_EQ(buildOutput(state, 44), "");
    EXPECT_TRUE(state.shiftArmed);
    EXPECT_TRUE(state.isBold(44));
}

TEST(KeyOutput, CapsWithShiftUsesShiftAndKeepsCaps) {
    // Shift stays pending from this call to the next, and only the A uses it up; Caps Lock
    // outlasts both.
    ModifierState state;
    click(state, {"CL", "SHT"});
    EXPECT_EQ(click(state, {"A"}), std::vector<std::string>{"+{A}"});
    EXPECT_TRUE(state.capsLock);
    EXPECT_FALSE(state.shiftArmed);
    EXPECT_TRUE(state.isBold(43));
}

TEST(Modifiers, AllThreeMarkedUntilAnOrdinaryKeyClearsMarksAndFlags) {
    ModifierState state;
    click(state, {"SHT", "CTR", "ALT"});
    for (const int index : {44, 50, 47}) EXPECT_TRUE(state.isBold(index));
    EXPECT_EQ(click(state, {"A"}), std::vector<std::string>{"^%+{a}"});
    // This walks the modifier keys of both sides, so a mark left on a key that was not clicked
    // would show up too.
    for (const KeyIndex index : kModifierKeys) EXPECT_FALSE(state.isBold(index));
    EXPECT_FALSE(state.shiftArmed || state.ctrlArmed || state.altArmed);
}

TEST(Modifiers, EachKeyOfAPairKeepsItsOwnMarkAndTheFlagFollowsTheLastClicked) {
    ModifierState state;
    // Two clicks on different Ctrl keys leave both marked and the flag on. The third click, on 45
    // again, removes that key's mark and lowers the flag, although 50 is still marked.
    click(state, {"CTR", "rCTR"});
    EXPECT_TRUE(state.isBold(50) && state.isBold(45) && state.ctrlArmed);
    click(state, {"rCTR"});
    EXPECT_TRUE(state.isBold(50));
    EXPECT_FALSE(state.isBold(45));
    EXPECT_FALSE(state.ctrlArmed);
}

TEST(Modifiers, CapsLockTogglesOnlyOnItsKeyAndSpaceBarIsNeverMarked) {
    ModifierState state;
    // Two letters, the space bar and a used-up Shift come after the Caps Lock click, and none of
    // them may switch it off.
    click(state, {"CL", "A", "SPACE", "SHT", "A"});
    EXPECT_TRUE(state.capsLock);
    EXPECT_TRUE(state.isBold(43));
    click(state, {"CL"});
    EXPECT_FALSE(state.capsLock);
    EXPECT_FALSE(state.isBold(43));
    EXPECT_FALSE(state.isBold(48));
}

TEST(Modifiers, CheckTypeReturnsItsIndexForAnyIndexEvenWithoutAKey) {
    ModifierState state;
    // Index 6 is a gap inside the table, and -1 and 115 lie outside it; each must come back
    // unchanged, just like the real key 0.
    for (const KeyIndex index : {KeyIndex{6}, KeyIndex{-1}, KeyIndex{115}, KeyIndex{0}})
        EXPECT_EQ(state.track(index), index);
}

}  // namespace
}  // namespace quorvane
