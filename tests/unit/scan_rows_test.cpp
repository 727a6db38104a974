// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanning/scan_rows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "keyboard/key_table.h"
#include "layout/default_layout.h"

namespace quorvane {
namespace {

// A key by what it types ("a", "ESC", "`"), or its caption for a modifier.
std::string nameOf(KeyIndex index) {
    // An index with no key gives "?", so a wrong grouping shows up as a readable difference
    // instead of a crash.
    const KeyInfo* key = keyAt(index);
    if (key == nullptr) return "?";
    if (key->sequence.empty()) return std::string(key->caption);
    // Drops the first and last characters of the sequence and keeps what stands between them.
    std::string name(key->sequence.substr(1, key->sequence.size() - 2));
    // rowNames joins names with spaces, so a key named by a bare space would vanish in the line.
    return name == " " ? "SPACE" : name;
}

// Turns each row into one line such as "CTR ALT SPACE ALT CTR", so a failed comparison can be read
// at once.
std::vector<std::string> rowNames(const ScanRows& rows) {
    std::vector<std::string> names;
    for (const auto& row : rows) {
        std::string line;
        for (const KeyIndex index : row) line += (line.empty() ? "" : " ") + nameOf(index);
        names.push_back(line);
    }
    return names;
}

// A fresh, fully visible copy of the layout, which each test may move or hide keys in without
// affecting the others.
std::vector<ScanKeyRect> builtKeys() {
    std::vector<ScanKeyRect> keys;
    for (const auto& row : builtKeyLayout())
        keys.push_back({row.index, row.left, row.top, row.width, row.height, true});
    return keys;
}

// Returns a reference into the caller's vector, so a change takes effect there; it holds only
// while the vector is not resized. The first match wins, which matters for names that occur twice,
// such as SHT. An unknown name throws, so a misspelt case cannot pass by changing nothing.
ScanKeyRect& keyNamed(std::vector<ScanKeyRect>& keys, const std::string& name) {
    for (auto& key : keys) {
        if (nameOf(key.index) == name) return key;
    }
    throw std::runtime_error("no key " + name);
}

const std::vector<std::string> kBuiltRows{
    "ESC F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 F11 F12 NUMLOCK PRTSC SCROLLLOCK BREAK",
    "` 1 2 3 4 5 6 7 8 9 0 - = BACKSPACE INSERT HOME PGUP",
    "TAB q w e r t y u i o p [ ] \\ DEL END PGDN",
    "CAPSLOCK a s d f g h j k l ENTER UP",
    "SHT z x c v b n m , . / SHT LEFT DOWN RIGHT",
    "CTR ALT SPACE ALT CTR",
};

TEST(ScanRows, TheBuiltLayoutGivesItsSixRowsLeftToRight) {
    const ScanRows rows = groupIntoRows(builtKeys());
    EXPECT_EQ(rowNames(rows), kBuiltRows);
    // Counting the keys shows that the grouping neither drops one nor lists one twice.
    std::size_t keys = 0;
    for (const auto& row : rows) keys += row.size();
    EXPECT_EQ(keys, static_cast<std::size_t>(kKeyCount));
}

// A small vertical shift keeps a key in its row: "a" at 150 joins the row at 120, and "q" at 1230
// stays with the row at 1080. Within a row only the left edge gives the order, so "q" at 100 comes
// before Tab. A place or size that is not finite leaves the key out, since a NaN cannot be put in
// order.
TEST(ScanRows, RowsFollowWhereTheKeysAreNowAndLeaveHiddenKeysOut) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* what;
        std::vector<std::pair<std::string, ScanKeyRect>> changes;  // left/top/width/height; index is ignored
        std::vector<std::string> firstRows;                        // the rows expected first, top to bottom
        std::size_t rowCount;
    } cases[] = {
        {"Esc hidden: the first row starts with F1",
         {{"ESC", {0, 120, 120, 495, 375, false}}},
         {"F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 F11 F12 NUMLOCK PRTSC SCROLLLOCK BREAK", kBuiltRows[1]},
         6},
        {"A dragged to the far right of the top row comes last in it",
         {{"a", {0, 9000, 150, 375, 375, true}}},
         {kBuiltRows[0] + " a", kBuiltRows[1], kBuiltRows[2], "CAPSLOCK s d f g h j k l ENTER UP"},
         6},
        {"Q dragged 150 twips down and left of Tab stays in its row, first",
         {{"q", {0, 100, 1230, 375, 375, true}}},
         {kBuiltRows[0], kBuiltRows[1], "q TAB w e r t y u i o p [ ] \\ DEL END PGDN"},
         6},
        {"a tall Enter over two rows belongs to the upper one and merges nothing",
         {{"ENTER", {0, 6200, 1080, 615, 855, true}}},
         {kBuiltRows[0], kBuiltRows[1], "TAB q w e r t y u i o p [ ] ENTER \\ DEL END PGDN",
          "CAPSLOCK a s d f g h j k l UP"},
         6},
        {"the space bar moved above everything makes a row of its own",
         {{"SPACE", {0, 2000, -600, 2535, 375, true}}},
         {"SPACE", kBuiltRows[0]},
         7},
        {"a key whose place is not a number is left out",
         {{"ESC", {0, nan, 120, 495, 375, true}},
          {"F1", {0, 720, 120, 375, std::numeric_limits<float>::infinity(), true}}},
         {"F2 F3 F4 F5 F6 F7 F8 F9 F10 F11 F12 NUMLOCK PRTSC SCROLLLOCK BREAK"},
         6},
    };
    for (const auto& c : cases) {
        auto keys = builtKeys();
        for (const auto& [name, rect] : c.changes) {
            auto& key = keyNamed(keys, name);
            // The key keeps its own index, because the rectangles in the table carry 0 there.
            key = {key.index, rect.left, rect.top, rect.width, rect.height, rect.visible};
        }
        const auto names = rowNames(groupIntoRows(keys));
        EXPECT_EQ(names.size(), c.rowCount) << c.what;
        // The count check above does not stop the test, so the loop also ends where the rows found
        // end and never reads past them.
        for (std::size_t i = 0; i < c.firstRows.size() && i < names.size(); ++i) {
            EXPECT_EQ(names[i], c.firstRows[i]) << c.what << ", row " << i;
        }
    }
}

TEST(ScanRows, AWholeHiddenRowDisappearsAndTheNextRowComesFirst) {
    auto keys = builtKeys();
    for (auto& key : keys) {
        // Keys with their top at 120 make up the first row, so hiding them leaves five rows.
        if (key.top == 120) key.visible = false;
    }
    const auto names = rowNames(groupIntoRows(keys));
    ASSERT_EQ(names.size(), 5u);
    EXPECT_EQ(names.front(), kBuiltRows[1]);
}

TEST(ScanRows, NoVisibleKeysNoRows) {
    auto keys = builtKeys();
    for (auto& key : keys) key.visible = false;
    EXPECT_TRUE(groupIntoRows(keys).empty());
    EXPECT_TRUE(groupIntoRows({}).empty());
}

// Keys 5 and 3 have the same place and no size, and are handed over in the wrong order; the index
// settles it. Key 9 lies further left but lower, so it gets the second row: the top decides
// between rows before the left edge counts.
TEST(ScanRows, KeysOnTopOfEachOtherShareARowInIndexOrder) {
    const ScanRows rows =
        groupIntoRows({{5, 100, 0, 0, 0, true}, {3, 100, 0, 0, 0, true}, {9, 0, 500, 375, 375, true}});
    EXPECT_EQ(rows, (ScanRows{{3, 5}, {9}}));
}

}  // namespace
}  // namespace quorvane
