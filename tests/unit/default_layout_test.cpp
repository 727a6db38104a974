// SPDX-License-Identifier: GPL-3.0-or-later
#include "layout/default_layout.h"

#include "keyboard/layout_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace quorvane {
namespace {

// Checks the default and built key geometry tables against each other and against the set of keys
// the keyboard has. The tables are read through lookups by index and through the whole row list,
// so both routes are compared. Further tests hold the rows to the standard key size, the window's
// outer size and free space around the extra keys, and compare panel positions. The last two
// encode the tables as text records and compare the strings. The one difference the key tests
// allow between the tables is the left of this key, one unit apart.
constexpr KeyIndex kF12 = 104;
constexpr KeyIndex kG = 112;

TEST(DefaultLayout, EveryExistingKeyHasExactlyOneRowInBothTables) {
    for (const auto table : {defaultKeyLayout(), builtKeyLayout()}) {
        // Together with the count for each index below, this catches a row whose index lies
        // outside the range the loop walks.
        EXPECT_EQ(table.size(), everyKey().size());
        // The range starts at -1 and includes the end value, so indexes at the edges are tried as
        // well as real keys. An index that is no key must have no row.
        for (int index = -1; index <= kAllKeysPassEnd; ++index) {
            const auto rows =
                std::ranges::count(table, index, [](const DefaultKeyGeometry& row) { return int(row.index); });
            EXPECT_EQ(rows, keyExists(index) ? 1 : 0) << index;
        }
    }
    for (int index = -1; index <= kAllKeysPassEnd; ++index) {
        const auto key = static_cast<KeyIndex>(index);
        EXPECT_EQ(defaultGeometryOf(key) != nullptr, keyExists(index)) << index;
        EXPECT_EQ(builtGeometryOf(key) != nullptr, keyExists(index)) << index;
        // The lookups return null for an index without a key, so the row is read only after this
        // check.
        if (defaultGeometryOf(key)) {
            EXPECT_EQ(defaultGeometryOf(key)->index, key);
        }
    }
}

TEST(DefaultLayout, BuiltAndDefaultKeysDifferOnlyInTheLeftOfF12) {
    const auto defaults = defaultKeyLayout();
    const auto built = builtKeyLayout();
    // The loop below uses one index for both tables, so a difference in size has to stop the test
    // here.
    ASSERT_EQ(defaults.size(), built.size());
    for (std::size_t i = 0; i < defaults.size(); ++i) {
        const auto& d = defaults[i];
        const auto& b = built[i];
        // Rows are compared by position, so both tables must also list their keys in the same
        // order.
        EXPECT_EQ(d.index, b.index);
        EXPECT_EQ(d.height, b.height) << d.index;
        EXPECT_EQ(d.width, b.width) << d.index;
        EXPECT_EQ(d.top, b.top) << d.index;
        if (d.index != kF12) {
            EXPECT_EQ(d.left, b.left) << d.index;
        }
    }
    // Fixed numbers pin what the loop skipped. They also catch a change made to both tables alike,
    // which a comparison of the two cannot see; that is why G's top is checked here too.
    EXPECT_EQ(defaultGeometryOf(kF12)->left, 5999);
    EXPECT_EQ(builtGeometryOf(kF12)->left, 6000);
    EXPECT_EQ(defaultGeometryOf(kG)->top, 1559);
    EXPECT_EQ(builtGeometryOf(kG)->top, 1559);
}

TEST(DefaultLayout, OnlyTheThirteenWideKeysDepartFromTheStandardSize) {
    const std::set<KeyIndex> wide(kWideKeys.begin(), kWideKeys.end());
    // The set drops duplicates, so equal sizes mean that no key is listed twice.
    EXPECT_EQ(wide.size(), kWideKeys.size());
    for (const auto& row : defaultKeyLayout()) {
        EXPECT_EQ(row.height, kKeyHeight) << row.index;
        // Comparing the two truth values tests both directions: a listed key must be wider, and an
        // unlisted one must not be. With the lower bound below, an unlisted key has exactly the
        // standard width.
        EXPECT_EQ(row.width > kKeyWidth, wide.contains(row.index)) << row.index;
        EXPECT_GE(row.width, kKeyWidth) << row.index;
    }
}

TEST(DefaultLayout, TheLayoutsExtraKeysSitInFreeSpaceAmongTheKeysRows) {
    struct Box {
        float left, top, width, height;
    };
    const auto overlap = [](const Box& a, const Box& b) {
        return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
               b.top < a.top + a.height;
    };
    std::vector<Box> taken;
    float keysBottom = 0;
    for (const auto& row : builtKeyLayout()) {
        taken.push_back({row.left, row.top, row.width, row.height});
        keysBottom = std::max(keysBottom, row.top + row.height);
    }
    taken.push_back({kKeysOnlyButton.left, kKeysOnlyButton.top, kKeysOnlyButton.width, kKeysOnlyButton.height});
    std::vector<Box> extras;
    for (const ExtraLayoutKey& extra : extraLayoutKeys()) {
        // Super and Menu show in the PC arrangement only.
        if (!followsLayout(extra.role)) continue;
        const Box box{extra.left, extra.top, extra.width, extra.height};
        EXPECT_GE(box.left, 0) << extra.key.name;
        // Within the keys' rows, so the keys-only window, cut below them, keeps them whole.
        EXPECT_LE(box.top + box.height, keysBottom) << extra.key.name;
        for (const Box& other : taken) EXPECT_FALSE(overlap(box, other)) << extra.key.name;
        for (const Box& other : extras) EXPECT_FALSE(overlap(box, other)) << extra.key.name;
        extras.push_back(box);
    }
}

TEST(DefaultLayout, NoTwoKeysOverlapAndAllFitInTheWindow) {
    for (const auto table : {defaultKeyLayout(), builtKeyLayout()}) {
        for (const auto& a : table) {
            EXPECT_GE(a.left, 0) << a.index;
            EXPECT_GE(a.top, 0) << a.index;
            EXPECT_LE(a.left + a.width, kWindowOuterWidth) << a.index;
            EXPECT_LE(a.top + a.height, kWindowOuterHeight) << a.index;
            for (const auto& b : table) {
                // Skips a key paired with itself and the second turn of each pair: 3 and 7 are
                // compared when a is 3. Two rows with the same index would be skipped too, so this
                // relies on indexes being unique, which the first test checks.
                if (a.index >= b.index) continue;
                const bool overlap = a.left < b.left + b.width && b.left < a.left + a.width &&
                                     a.top < b.top + b.height && b.top < a.top + a.height;
                EXPECT_FALSE(overlap) << a.index << " and " << b.index;
            }
        }
    }
}

TEST(DefaultLayout, PanelsDifferFromTheBuiltWindowByOneTwipOnFrame2AndFrame3) {
    const Panel movedByOne[] = {Panel::SizingPanel, Panel::CommandsPanel};
    for (std::size_t i = 0; i < kPanelCount; ++i) {
        const auto panel = static_cast<Panel>(i);
        const bool moved = std::ranges::find(movedByOne, panel) != std::end(movedByOne);
        // The difference is built minus default, so the two listed panels sit one unit further
        // right in the built window and the others do not move.
        EXPECT_EQ(builtPosition(panel).left - defaultPosition(panel).left, moved ? 1.0f : 0.0f) << i;
        EXPECT_EQ(builtPosition(panel).top, defaultPosition(panel).top) << i;
    }
}

// Encodes a table as one string by answering the encoder's request for each index with that key's
// row. The table must have a row for every index asked for, because the search result is used
// without a check for the end.
std::string keyRecordOf(std::span<const DefaultKeyGeometry> table) {
    return encodeKeyLayout([table](KeyIndex index) {
        const auto row = std::ranges::find(table, index, &DefaultKeyGeometry::index);
        return toControlGeometry(*row);
    });
}

TEST(DefaultLayout, BuiltKeyRecordStartsWithKeysAAndBAndIsAboutTwoThousandCharacters) {
    const std::string record = keyRecordOf(builtKeyLayout());
    // Each key takes five fields: two for its size, then top, left and a flag. The first key here
    // has top 1560 and left 960.
    EXPECT_TRUE(record.starts_with("375;375;1560;960;True;375;375;2040;3000;True;")) << record.substr(0, 60);
    EXPECT_GT(record.size(), 1700u);
    EXPECT_LT(record.size(), 2100u);
}

TEST(DefaultLayout, DefaultKeyRecordIsTheBuiltOneWithF12AtItsDefault) {
    std::string expected = keyRecordOf(builtKeyLayout());
    // The end of F11's fields is included so that the match is tied to the place where F12 follows
    // F11, not just to a similar group of numbers.
    const std::string builtF12 = "120;5520;True;375;375;120;6000;True;";  // F11 then F12
    const auto at = expected.find(builtF12);
    // Replacing at npos would throw, so a missing pattern must end the test first.
    ASSERT_NE(at, std::string::npos);
    expected.replace(at, builtF12.size(), "120;5520;True;375;375;120;5999;True;");
    EXPECT_EQ(keyRecordOf(defaultKeyLayout()), expected);
}

}  // namespace
}  // namespace quorvane
