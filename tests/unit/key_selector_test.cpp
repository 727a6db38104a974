// SPDX-License-Identifier: GPL-3.0-or-later
#include "layout/key_selector.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace quorvane {
namespace {

using Kind = KeySelection::Kind;

// Only this kind of selection carries a key index; the three constants below are told apart by
// their kind alone.
constexpr KeySelection oneKey(KeyIndex index) { return {Kind::OneKey, index}; }
constexpr KeySelection kNoKey{Kind::NoKey};
constexpr KeySelection kKeysOnly{Kind::KeysOnlyButton};
constexpr KeySelection kAllKeys{Kind::AllKeys};

// One row type serves both the list's own entries and texts typed by hand, since both go through
// ResolveKeySelection.
struct SelectorCase {
    // A view is enough here, because the texts are string literals and live as long as the
    // program.
    std::string_view text;
    KeySelection expected;
};

// What every entry of the list selects, in list order.
constexpr SelectorCase kListEntries[] = {
    {"ALL", kAllKeys},
    {"A", oneKey(0)},
    {"B", oneKey(1)},
    {"C", oneKey(2)},
    {"D", oneKey(3)},
    {"E", oneKey(4)},
    {"F", oneKey(5)},
    {"G", oneKey(112)},
    {"H", oneKey(7)},
    {"I", oneKey(8)},
    {"J", oneKey(9)},
    {"K", oneKey(10)},
    {"L", oneKey(11)},
    {"M", oneKey(12)},
    {"N", oneKey(13)},
    {"O", oneKey(14)},
    {"P", oneKey(15)},
    {"Q", oneKey(16)},
    {"R", oneKey(17)},
    {"S", oneKey(18)},
    {"T", oneKey(19)},
    {"U", oneKey(20)},
    {"V", oneKey(21)},
    {"W", oneKey(22)},
    {"X", oneKey(23)},
    {"Y", oneKey(24)},
    {"Z", oneKey(25)},
    {"0", oneKey(37)},
    {"1", oneKey(27)},
    {"2", oneKey(28)},
    {"3", oneKey(29)},
    {"4", oneKey(30)},
    {"5", oneKey(31)},
    {"6", oneKey(32)},
    {"7", oneKey(33)},
    {"8", oneKey(34)},
    {"9", oneKey(35)},
    {"ESC", oneKey(87)},
    {"F1", oneKey(88)},
    {"F2", oneKey(89)},
    {"F3", oneKey(90)},
    {"F4", oneKey(91)},
    {"F5", oneKey(95)},
    {"F6", oneKey(97)},
    {"F7", oneKey(99)},
    {"F8", oneKey(100)},
    {"F9", oneKey(101)},
    {"F10", oneKey(102)},
    {"F12", oneKey(104)},
    {"PS", oneKey(107)},
    {"SL", oneKey(108)},
    {"PB", oneKey(109)},
    {"~", oneKey(41)},
    {"TAB", oneKey(42)},
    {"CL", oneKey(43)},
    {"SHT1", oneKey(44)},
    {"SHT2", oneKey(51)},
    {"CTRL1", oneKey(50)},
    {"CTRL2", oneKey(45)},
    {"ALT1", oneKey(47)},
    {"ALT2", oneKey(49)},
    {"SPACE", oneKey(48)},
    {"ENTER", oneKey(57)},
    {"-", oneKey(38)},
    {"=", oneKey(39)},
    {"BS", oneKey(40)},
    {"IN", oneKey(78)},
    {"HM", oneKey(79)},
    {"PU", oneKey(80)},
    {"Del", oneKey(74)},
    {"End", oneKey(75)},
    {"PD", oneKey(77)},
    {"NumLock", oneKey(110)},
    {"KeysOnly", kKeysOnly},
    {"Up", oneKey(73)},
    {"Down", oneKey(70)},
    {"Left", oneKey(71)},
    {"Right", oneKey(72)},
    // The keys the table lacks, by where they are.
    {"Right of L", oneKey(120)},
    {"2nd Right of L", oneKey(121)},
    {"Left of Z", oneKey(122)},
    {"Right of /", oneKey(123)},
    {"Left of BS", oneKey(124)},
    {"Super", oneKey(125)},
    {"Menu", oneKey(126)},
};

TEST(KeySelector, ListOffersTheseEntriesInThisOrderAndEachSelectsItsKey) {
    const auto entries = selectorEntries();
    ASSERT_EQ(entries.size(), 85u);
    ASSERT_EQ(std::size(kListEntries), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i], kListEntries[i].text) << "position " << i;
        EXPECT_EQ(ResolveKeySelection(entries[i]), kListEntries[i].expected) << entries[i];
    }
    EXPECT_EQ(std::set<std::string_view>(entries.begin(), entries.end()).size(), entries.size());
}

TEST(KeySelector, TypedTextsResolveByCaptionCaseAndBlanks) {
    // Three kinds of matching meet here. Captions are compared exactly, so "Esc" and the list's
    // "ESC" work but "esc" does not. Side names such as "ctrl1", and the words for all keys and
    // for the keys-only button, ignore case. A caption shared by two keys gives the higher index:
    // "ALT" is on 47 and 49 and selects 49, so 47 can be reached only as "ALT1". The side number
    // does not follow the index: CTRL1 is 50 and CTRL2 is 45.
    const SelectorCase cases[] = {
        {"", kNoKey},
        {"f1", kNoKey},  // captions compare case and all
        {"up", kNoKey},  // arrows are named with exact case
        {" A", kNoKey},  // a blank is part of the text
        {"A ", kNoKey},
        {"a", kNoKey},
        {"F11", oneKey(103)},  // not in the list, but its caption
        {"ALT", oneKey(49)},   // shared caption: the higher index
        {"CTR", oneKey(50)},
        {"SHT", oneKey(51)},
        {"ctrl1", oneKey(50)},  // side names ignore case
        {"Ctrl2", oneKey(45)},
        {"alt1", oneKey(47)},
        {"sht2", oneKey(51)},
        {"keysonly", kKeysOnly},
        {"KEYSONLY", kKeysOnly},
        {"all", kAllKeys},
        {"All", kAllKeys},
        {"Esc", oneKey(87)},  // typed captions still work
        {"Tab", oneKey(42)},
        {"Enter", oneKey(57)},
        {"esc", kNoKey},  // the upper-case list spellings are exact
        {"Space", kNoKey},
        {"   !       1", oneKey(27)},  // the full caption itself
        {"!", kNoKey},
        {"`", kNoKey},
        {"10", kNoKey},
        {"Nothing like a key", kNoKey},
    };
    for (const auto& c : cases) EXPECT_EQ(ResolveKeySelection(c.text), c.expected) << '"' << c.text << '"';
}

TEST(KeySelector, ShortNamesAreReplacedByTheCaptionInTheCallersText) {
    // These are keys whose caption is padded with blanks, so the short name alone would not equal
    // it.
    const std::pair<std::string, KeyIndex> converted[] = {
        {"1", 27}, {"5", 31}, {"7", 33}, {"9", 35}, {"0", 37}, {"-", 38}, {"=", 39}, {"~", 41},
    };
    for (const auto& [name, index] : converted) {
        // The function rewrites the string it is given, so it gets a copy and the name stays
        // intact for the failure message. For "7" the copy ends up as eleven blanks and a 7.
        std::string text = name;
        const std::string result = expandShortKeyName(text);
        EXPECT_EQ(text, keyAt(index)->caption) << name;
        // The new text arrives twice, in the caller's string and as the return value, and the two
        // must agree.
        EXPECT_EQ(result, text) << name;
    }
    // The whole text has to match: "10" and " 1" contain a short name but stay as they are, and so
    // does "_", the shifted sign on the key whose short name is "-".
    for (const std::string untouched : {"A", "", " 1", "10", "`", "_"}) {
        std::string text = untouched;
        EXPECT_EQ(expandShortKeyName(text), untouched);
        EXPECT_EQ(text, untouched);
    }
}

}  // namespace
}  // namespace quorvane
