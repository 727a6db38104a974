// SPDX-License-Identifier: GPL-3.0-or-later
#include "layout/arrangement.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "keyboard/layout_keys.h"
#include "layout/layout_records.h"

namespace quorvane {
namespace {

// Every box of the keys' area in an arrangement: the table's keys (narrowed
// and moved where it says), the KeysOnly button and the extra keys with a
// place of their own, each with what it is for failure messages.
std::map<std::string, KeyBox> keysOf(Arrangement arrangement, bool isoLayout) {
    std::map<std::string, KeyBox> boxes;
    for (const DefaultKeyGeometry& row : builtKeyLayout())
        boxes["key " + std::to_string(row.index)] = {row.left, row.top, row.width, row.height};
    if (arrangement == Arrangement::LikePc) {
        std::vector<DefaultKeyGeometry> moved(pcTableKeys().begin(), pcTableKeys().end());
        if (isoLayout) moved.push_back(pcIsoShift());
        for (const DefaultKeyGeometry& row : moved)
            boxes["key " + std::to_string(row.index)] = {row.left, row.top, row.width, row.height};
    }
    boxes["KeysOnly"] = {kKeysOnlyButton.left, kKeysOnlyButton.top, kKeysOnlyButton.width, kKeysOnlyButton.height};
    for (std::size_t i = 0; i < kExtraKeyCount; ++i)
        if (const auto place = extraKeyPlace(i, arrangement))
            boxes[std::string(extraLayoutKeys()[i].key.name)] = *place;
    // The ISO key shows only on a layout that puts a character on it.
    if (!isoLayout) boxes.erase("LSGT");
    return boxes;
}

TEST(Arrangement, NoTwoKeysOverlapInEitherArrangementAndAllStayInTheKeysRows) {
    constexpr float kKeysBottom = 2895;
    for (const Arrangement arrangement : {Arrangement::AsBuilt, Arrangement::LikePc}) {
        for (const bool iso : {false, true}) {
            const auto boxes = keysOf(arrangement, iso);
            for (auto a = boxes.begin(); a != boxes.end(); ++a) {
                EXPECT_GE(a->second.left, 0) << a->first;
                EXPECT_LE(a->second.top + a->second.height, kKeysBottom) << a->first;
                for (auto b = std::next(a); b != boxes.end(); ++b)
                    EXPECT_FALSE(a->second.overlaps(b->second))
                        << a->first << " and " << b->first << " in " << textOf(arrangement) << (iso ? " (ISO)" : "");
            }
        }
    }
}

TEST(Arrangement, ThePcArrangementPutsTheKeysWhereAPcKeyboardHasThem) {
    const auto boxes = keysOf(Arrangement::LikePc, true);
    const auto rightOf = [&](const std::string& a, const std::string& b) {
        const KeyBox& left = boxes.at(a);
        const KeyBox& right = boxes.at(b);
        return left.top == right.top && left.left + left.width < right.left;
    };
    // L ; ' Enter in the middle row; SHT < Z in the next.
    EXPECT_TRUE(rightOf("key 11", "AC10"));
    EXPECT_TRUE(rightOf("AC10", "AC11"));
    EXPECT_TRUE(rightOf("AC11", "key 57"));
    EXPECT_TRUE(rightOf("key 44", "LSGT"));
    EXPECT_TRUE(rightOf("LSGT", "key 25"));
    // The bottom row: CTR Super ALT SPACE ALT Menu CTR.
    EXPECT_TRUE(rightOf("key 50", "LWIN"));
    EXPECT_TRUE(rightOf("LWIN", "key 47"));
    EXPECT_TRUE(rightOf("key 49", "COMP"));
    EXPECT_TRUE(rightOf("COMP", "key 45"));
    // Super and Menu have no place as built.
    EXPECT_FALSE(extraKeyPlace(kSuperKey - kFirstExtraKeyIndex, Arrangement::AsBuilt));
    EXPECT_FALSE(extraKeyPlace(kMenuKey - kFirstExtraKeyIndex, Arrangement::AsBuilt));
}

TEST(Arrangement, StoredTextsReadBackAndAnUnknownOneReadsAsNone) {
    for (const Arrangement arrangement : {Arrangement::AsBuilt, Arrangement::LikePc})
        EXPECT_EQ(arrangementFromText(textOf(arrangement)), arrangement);
    EXPECT_EQ(arrangementFromText("pc"), Arrangement::LikePc);
    for (const char* text : {"", "Qwerty", "PC ", "1"}) EXPECT_FALSE(arrangementFromText(text)) << text;
}

TEST(Arrangement, AFreePlaceKeepsClearOfEveryTakenBoxAndRowsComeFirst) {
    const std::vector<KeyBox> taken{{0, 0, 1000, 500}, {1000, 0, 1000, 1200}};
    const auto place = freePlaceFor(300, 375, taken, 2000, 3000);
    ASSERT_TRUE(place);
    for (const KeyBox& other : taken) EXPECT_FALSE(place->overlaps(other)) << place->left << "," << place->top;
    // The first row top that clears the boxes: 600, left of the tall box.
    EXPECT_EQ(place->top, 600);
    EXPECT_LT(place->left + place->width, 1000);
    // A full area has none.
    EXPECT_FALSE(freePlaceFor(300, 375, std::vector<KeyBox>{{0, 0, 2000, 3000}}, 2000, 3000));
}

TEST(ExtraKeyRecord, ReadsBackWhatItWritesAndForgivesDamage) {
    const std::vector<NamedGeometry> keys{{"AC10", {375, 375, 1560, 5280, true}},
                                          {"LWIN", {375, 495, 2520, 840.5f, false}}};
    const std::string record = encodeExtraKeyLayout("PC", keys);
    EXPECT_EQ(record, "PC;AC10;375;375;1560;5280;True;LWIN;375;495;2520;840.5;False;");
    const ExtraKeyLayout read = decodeExtraKeyLayout(record);
    EXPECT_EQ(read.arrangement, "PC");
    ASSERT_EQ(read.keys.size(), 2u);
    EXPECT_EQ(read.keys[1].name, "LWIN");
    EXPECT_EQ(read.keys[1].update.left, 840.5f);
    EXPECT_EQ(read.keys[1].update.visible, false);

    // A damaged field says nothing of its own property; the fields after it keep their places.
    const ExtraKeyLayout damaged = decodeExtraKeyLayout("AsBuilt;AC11;x;300;2520;30;maybe;LSGT;375");
    ASSERT_EQ(damaged.keys.size(), 2u);
    EXPECT_FALSE(damaged.keys[0].update.height);
    EXPECT_EQ(damaged.keys[0].update.left, 30);
    EXPECT_FALSE(damaged.keys[0].update.visible);
    EXPECT_EQ(damaged.keys[1].update.height, 375);
    EXPECT_FALSE(damaged.keys[1].update.width);
    EXPECT_TRUE(decodeExtraKeyLayout("").keys.empty());
}

}  // namespace
}  // namespace quorvane
