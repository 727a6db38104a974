// SPDX-License-Identifier: GPL-3.0-or-later
#include "keyboard/key_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace quorvane {
namespace {

TEST(KeyTable, HasEightyThreeKeysUpToIndex112WithTheDocumentedHoles) {
    // The indexes 0 to 112 are 113 places; the 30 holes listed here leave 83 keys. A key added in
    // a hole changes both numbers.
    const std::set<int> holes{6,  26, 36, 46, 55, 56, 58, 59, 60, 61, 62, 63, 64,  65,  66,
                              67, 68, 69, 76, 83, 84, 86, 92, 93, 94, 96, 98, 105, 106, 111};
    EXPECT_EQ(everyKey().size(), 83u);
    // The loop runs a little past both ends, so an off-by-one in the range check shows at -1 or
    // 113.
    for (int index = -3; index <= 115; ++index) {
        const bool expected = index >= 0 && index <= 112 && !holes.contains(index);
        EXPECT_EQ(keyExists(index), expected) << index;
        if (!expected) {
            // Asking for the sequence of a missing key is allowed and gives an empty text.
            EXPECT_EQ(keySequence(index), "") << index;
        }
    }
    // The extremes of a signed 16-bit number, far from any key, must be turned down as well.
    EXPECT_FALSE(keyExists(-32768));
    EXPECT_FALSE(keyExists(32767));
}

TEST(KeyTable, LettersSendTheirSmallLetterGIncluded) {
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (const char letter : letters) {
        // Keys are looked up by caption and not by counting up from A, because the letters do not
        // have consecutive indexes: G is at 112.
        const auto key = std::ranges::find(everyKey(), std::string(1, letter),
                                           [](const KeyInfo& k) { return std::string(k.caption); });
        // The test must stop here when nothing is found, since the next line reads through the
        // iterator.
        ASSERT_NE(key, everyKey().end()) << letter;
        // The distance from 'A' is added to 'a': for C that is 2, which gives "{c}".
        EXPECT_EQ(key->sequence, "{" + std::string(1, static_cast<char>(letter - 'A' + 'a')) + "}");
    }
    EXPECT_EQ(keySequence(112), "{g}");
}

// Two-legend captions: (spaces before, shifted legend, spaces between, unshifted legend).
struct LegendCase {
    int index;
    int before;
    char shifted;
    int between;
    char unshifted;
};

TEST(KeyTable, TwoLegendCaptionsKeepTheirExactSpacing) {
    const LegendCase cases[] = {
        {27, 3, '!', 7, '1'}, {28, 2, '@', 5, '2'}, {29, 3, '#', 6, '3'},  {30, 3, '$', 6, '4'}, {31, 3, '%', 6, '5'},
        {32, 3, '^', 7, '6'}, {34, 3, '*', 7, '8'}, {35, 3, '(', 7, '9'},  {37, 3, ')', 8, '0'}, {38, 2, '_', 4, '-'},
        {39, 1, '+', 4, '='}, {41, 2, '~', 4, '`'}, {52, 2, '?', 7, '/'},  {53, 3, '>', 7, '.'}, {54, 2, '<', 8, ','},
        {81, 3, '{', 8, '['}, {82, 3, '}', 7, ']'}, {85, 2, '|', 8, '\\'},
    };
    for (const auto& c : cases) {
        // The caption is rebuilt from its parts: for index 27, three blanks, "!", seven blanks and
        // "1". The sequence uses only the unshifted sign, "{1}", as Shift is sent as a prefix.
        const std::string expected = std::string(c.before, ' ') + c.shifted + std::string(c.between, ' ') + c.unshifted;
        EXPECT_EQ(keyAt(c.index)->caption, expected) << c.index;
        EXPECT_EQ(keyAt(c.index)->sequence, "{" + std::string(1, c.unshifted) + "}") << c.index;
    }
    // The 7 key has no shifted legend, so it does not fit the rows above and is checked alone.
    EXPECT_EQ(keyAt(33)->caption, std::string(11, ' ') + "7");
}

TEST(KeyTable, DoubledModifierCaptionsAndEmptySequences) {
    for (const char* caption : {"SHT", "CTR", "ALT"}) {
        // The left and right keys share one caption, so a caption alone does not identify a
        // modifier key.
        const auto count = std::ranges::count(everyKey(), std::string_view(caption), &KeyInfo::caption);
        EXPECT_EQ(count, 2) << caption;
    }
    // These keys exist and still have an empty sequence, so an empty text does not prove that an
    // index is a hole; keyExists tells the two apart.
    for (const int index : {44, 45, 47, 49, 50, 51}) EXPECT_EQ(keySequence(index), "") << index;
    // Every other caption is unique.
    std::set<std::string_view> seen;
    for (const KeyInfo& key : everyKey()) {
        // Leaves out the arrows, which have no caption, and the paired modifiers, whose captions
        // repeat by design; both would be reported as duplicates.
        if (key.caption.empty() || key.sequence.empty()) continue;
        // insert() reports false in second when the caption is already in the set, which names the
        // duplicate at once.
        EXPECT_TRUE(seen.insert(key.caption).second) << key.caption;
    }
}

TEST(KeyTable, ArrowKeysCarryPicturesAndNoCaption) {
    // With empty captions, the picture is what tells these four keys apart, so each index is tied
    // to its direction.
    const std::pair<int, Arrow> arrows[] = {{70, Arrow::Down}, {71, Arrow::Left}, {72, Arrow::Right}, {73, Arrow::Up}};
    for (const auto& [index, arrow] : arrows) {
        EXPECT_EQ(keyAt(index)->arrow, arrow);
        EXPECT_TRUE(keyAt(index)->caption.empty());
    }
}

}  // namespace
}  // namespace quorvane
