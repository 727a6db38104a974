// SPDX-License-Identifier: GPL-3.0-or-later
// The word suggestions are scanned first, as a row of their own: only the
// slots that offer a word, none when the strip is empty, and a choice starts
// the next pass at the strip again.
#include "scanning/scan_order.h"

#include <gtest/gtest.h>

#include <vector>

#include "scanning/scan_machine.h"

namespace quorvane {
namespace {

constexpr KeyIndex slot(int n) { return static_cast<KeyIndex>(kFirstLeadingTarget + n); }

const ScanRows kKeyRows{{1, 2, 3}, {4, 5}};

struct OrderCase {
    const char* what;
    std::vector<bool> filled;
    ScanRows expected;
};

TEST(ScanOrder, TheStripsFilledSlotsComeFirstAsARowOfTheirOwn) {
    const OrderCase cases[] = {
        {"five words",
         {true, true, true, true, true},
         {{slot(0), slot(1), slot(2), slot(3), slot(4)}, {1, 2, 3}, {4, 5}}},
        {"two words", {true, true, false, false, false}, {{slot(0), slot(1)}, {1, 2, 3}, {4, 5}}},
        {"a gap is skipped", {true, false, true, false, false}, {{slot(0), slot(2)}, {1, 2, 3}, {4, 5}}},
        {"an empty strip is no row", {false, false, false, false, false}, kKeyRows},
        {"no strip at all", {}, kKeyRows},
    };
    for (const OrderCase& c : cases) EXPECT_EQ(withLeadingRow(c.filled, kKeyRows), c.expected) << c.what;
}

TEST(ScanOrder, AWordIsChosenWithTwoPressesAndTheNextPassStartsAtTheStrip) {
    ScanMachine machine([] { return std::chrono::milliseconds{0}; });
    std::vector<KeyIndex> chosen;
    machine.onKeyChosen = [&](KeyIndex target) { chosen.push_back(target); };
    machine.setRows(withLeadingRow({true, false, true}, kKeyRows));
    machine.setMode(ScanMode::Step);
    // Select the strip, select its first word.
    machine.select();
    machine.select();
    // Select the strip, next (the empty slot is not there), select.
    machine.select();
    machine.next();
    machine.select();
    EXPECT_EQ(chosen, (std::vector<KeyIndex>{slot(0), slot(2)}));
    EXPECT_EQ(machine.highlight().level, ScanLevel::Row);
    EXPECT_EQ(machine.highlight().keys, (std::vector<KeyIndex>{slot(0), slot(2)})) << "back at the strip";
    // A key costs one more step than without the strip.
    machine.next();
    machine.select();
    machine.select();
    EXPECT_EQ(chosen.back(), 1);
}

TEST(ScanOrder, LeadingTargetsNeverCollideWithKeys) {
    EXPECT_FALSE(isLeadingTarget(kHighestKeyIndex));
    for (KeyIndex extra = kFirstExtraKeyIndex; extra <= kLastExtraKeyIndex; ++extra)
        EXPECT_FALSE(isLeadingTarget(extra));
    EXPECT_TRUE(isLeadingTarget(slot(0)));
    EXPECT_EQ(leadingSlot(slot(4)), 4);
}

}  // namespace
}  // namespace quorvane
