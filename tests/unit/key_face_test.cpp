// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keyboard/key_face.h"
#include "keyboard/key_table.h"

namespace quorvane {
namespace {

using Legends = std::vector<Legend>;

// Each row pairs a raw caption with the legends expected from it. The order of the legends counts,
// because the test compares them as a sequence and not as a set.
struct CaptionCase {
    const char* caption;
    Legends legends;
};

TEST(KeyLegends, ACaptionsWordsTakeTheirKeycapPlaces) {
    using enum LegendPlace;
    // Leading blanks decide where a lone word goes: "A" starts at once and sits in the centre,
    // while the 7 behind eleven blanks goes to the bottom. Further words fill top, bottom, bottom
    // right and top right in turn, so in "a b c d e" the fifth word is dropped.
    const CaptionCase cases[] = {
        {"A", {{"A", Centre}}},
        {"NumLock", {{"NumLock", Centre}}},
        {"   !       1", {{"!", Top}, {"1", Bottom}}},
        {"  _    -", {{"_", Top}, {"-", Bottom}}},
        {"           7", {{"7", Bottom}}},
        {"  |        \\", {{"|", Top}, {"\\", Bottom}}},
        {"# 3 \xC2\xA3", {{"#", Top}, {"3", Bottom}, {"\xC2\xA3", BottomRight}}},
        {"Q q @ \xCE\xA9", {{"Q", Top}, {"q", Bottom}, {"@", BottomRight}, {"\xCE\xA9", TopRight}}},
        {"a b c d e", {{"a", Top}, {"b", Bottom}, {"c", BottomRight}, {"d", TopRight}}},
        {"", {}},
        {"   ", {}},
    };
    for (const CaptionCase& c : cases) {
        // Copying from begin() to end() compares just the legends in use with the expected list.
        const KeyLegends legends = legendsOfCaption(c.caption);
        EXPECT_EQ(Legends(legends.begin(), legends.end()), c.legends) << '"' << c.caption << '"';
    }
}

TEST(KeyLegends, EveryKeyOfTheTableHasAtMostTwoLegendsOrAnArrow) {
    for (const KeyInfo& key : everyKey()) {
        const KeyLegends legends = legendsOfCaption(key.caption);
        if (key.arrow != Arrow::None) {
            EXPECT_EQ(legends.count, 0u) << key.index;
        } else {
            EXPECT_GE(legends.count, 1u) << key.index;
            EXPECT_LE(legends.count, 2u) << key.index;
            EXPECT_FALSE(legends.hasRightColumn()) << key.index;
        }
    }
}

TEST(KeyLegends, AFifthLegendFindsNoPlace) {
    KeyLegends legends;
    // All four go to the same place on purpose: the limit is the number of legends, not whether a
    // place is already taken.
    for (const char* text : {"1", "2", "3", "4"}) EXPECT_TRUE(legends.add(text, LegendPlace::Top));
    EXPECT_FALSE(legends.add("5", LegendPlace::Top));
    EXPECT_EQ(legends.count, kMostLegends);
}

}  // namespace
}  // namespace quorvane
