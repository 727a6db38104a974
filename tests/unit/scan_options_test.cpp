// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanning/scan_options.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvane {
namespace {

using std::chrono::milliseconds;

// The text must match exactly: spaces, leading zeros, signs and names all read as Off. This is
// stricter than the interval and key settings, which are trimmed first.
TEST(ScanOptions, ScanningReadsOnlyTheThreeExactTexts) {
    const struct {
        const char* stored;
        ScanMode mode;
    } cases[] = {
        {"0", ScanMode::Off},   {"1", ScanMode::Automatic}, {"2", ScanMode::Step},  {"", ScanMode::Off},
        {"3", ScanMode::Off},   {"-1", ScanMode::Off},      {" 2", ScanMode::Off},  {"02", ScanMode::Off},
        {"2.0", ScanMode::Off}, {"Step", ScanMode::Off},    {"1\n", ScanMode::Off},
    };
    for (const auto& c : cases) EXPECT_EQ(scanModeFromSetting(c.stored), c.mode) << '"' << c.stored << '"';
    for (const ScanMode mode : {ScanMode::Off, ScanMode::Automatic, ScanMode::Step}) {
        EXPECT_EQ(scanModeFromSetting(scanModeSetting(mode)), mode);
    }
    EXPECT_EQ(scanModeSetting(ScanMode::Step), "2");
}

// Both limits, 300 and 5000, are allowed. A value outside is not moved to the nearest limit: 299
// gives 1000, not 300. White space round the number is dropped, but a plus sign, a unit, a
// fraction, an inner space or a number too large to hold gives the default.
TEST(ScanOptions, IntervalOutsideTheRangeOrNotAWholeNumberReadsAsOneSecond) {
    const struct {
        const char* stored;
        long long ms;
    } cases[] = {
        {"750", 750},     {"300", 300},         {"5000", 5000},
        {" 1500 ", 1500}, {"\t2000\r\n", 2000}, {"299", 1000},
        {"5001", 1000},   {"0", 1000},          {"-500", 1000},
        {"", 1000},       {"   ", 1000},        {"750ms", 1000},
        {"0.75", 1000},   {"7 50", 1000},       {"+750", 1000},
        {"1e3", 1000},    {"abc", 1000},        {"99999999999999999999999", 1000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(scanIntervalFromSetting(c.stored), milliseconds{c.ms}) << '"' << c.stored << '"';
    }
}

TEST(ScanOptions, EverySpeedChoiceIsStoredAndReadBackAsItself) {
    // The loop must take each choice by reference, because the lookup is expected to return the
    // address of that very entry in the table. A copy would have another address.
    for (const auto& choice : kScanSpeedChoices) {
        const std::string stored = scanIntervalSetting(choice.interval);
        EXPECT_EQ(scanIntervalFromSetting(stored), choice.interval) << stored;
        EXPECT_EQ(scanSpeedChoiceFor(choice.interval), &choice);
    }
    EXPECT_EQ(scanIntervalSetting(milliseconds{750}), "750");
    // The default is on the menu; a valid interval the menu does not offer ticks nothing.
    ASSERT_NE(scanSpeedChoiceFor(kDefaultScanInterval), nullptr);
    EXPECT_EQ(scanSpeedChoiceFor(kDefaultScanInterval)->caption, "1 Second");
    EXPECT_EQ(scanSpeedChoiceFor(milliseconds{400}), nullptr);
}

// A name of nothing but spaces counts as empty. The caller passes the default, since the select
// and next keys have different ones.
TEST(ScanOptions, KeyNamesAreTrimmedAndEmptyMeansTheDefault) {
    EXPECT_EQ(scanKeyFromSetting("", kDefaultScanSelectKey), "F12");
    EXPECT_EQ(scanKeyFromSetting("  ", kDefaultScanNextKey), "F11");
    EXPECT_EQ(scanKeyFromSetting(" Pause ", kDefaultScanSelectKey), "Pause");
    // X key names are case-sensitive; the name goes to the server as written.
    EXPECT_EQ(scanKeyFromSetting("KP_Enter", kDefaultScanSelectKey), "KP_Enter");
}

}  // namespace
}  // namespace quorvane
