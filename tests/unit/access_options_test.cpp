// SPDX-License-Identifier: GPL-3.0-or-later
#include "access/access_options.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "access/zoom.h"

namespace quorvane {
namespace {

using namespace std::chrono_literals;

// Pins how stored option texts become a hover delay, an on/off switch or a zoom percentage. Each
// table pairs a text with the value it must give and prints the text when a case fails. A number
// that is out of range or not on offer falls back to the default and is not moved to the nearest
// allowed value.
TEST(AccessOptions, HoverDelayReadsAWholeNumberOfMillisecondsInRangeElse1000) {
    struct Case {
        std::string_view text;
        std::chrono::milliseconds delay;
    };
    // Both ends, 200 and 5000, are accepted. "199.9" gives 1000, so a value just below the range
    // must not be rounded up to 200 and let in. Exponents and surrounding spaces are read;
    // hexadecimal, a decimal comma and a trailing unit are not.
    for (const auto& [text, delay] : {
             Case{"", 1000ms},     Case{"500", 500ms},    Case{"800", 800ms},     Case{"3000", 3000ms},
             Case{"200", 200ms},   Case{"5000", 5000ms},  Case{"199", 1000ms},    Case{"5001", 1000ms},
             Case{"0", 1000ms},    Case{"-500", 1000ms},  Case{" 1500 ", 1500ms}, Case{"1.5e3", 1500ms},
             Case{"750.4", 750ms}, Case{"199.9", 1000ms}, Case{"abc", 1000ms},    Case{"500ms", 1000ms},
             Case{"nan", 1000ms},  Case{"1e39", 1000ms},  Case{"0x1f4", 1000ms},  Case{"5,0", 1000ms},
         }) {
        EXPECT_EQ(readHoverDelay(text), delay) << '"' << text << '"';
    }
}

TEST(AccessOptions, TheHoverDelayMenuOffersItsSixChoicesAllReadableBack) {
    std::vector<long long> delays;
    for (const auto& choice : kHoverDelayChoices) {
        delays.push_back(choice.delay.count());
        // A choice outside the readable range would come back as 1000 after being saved, so each
        // one makes the round trip.
        EXPECT_EQ(readHoverDelay(std::to_string(choice.delay.count())), choice.delay) << choice.caption;
    }
    // Comparing whole vectors fixes the order and the number of the choices too.
    EXPECT_EQ(delays, (std::vector<long long>{500, 800, 1000, 1500, 2000, 3000}));
}

TEST(AccessOptions, SwitchesReadNonZeroAsOnAndAnythingUnreadableAsTheirDefault) {
    struct Case {
        std::string_view text;
        bool asHoverToType;  // default off
        bool asRepeatKeys;   // default on
    };
    // The two defaults are opposite, which tells a fallback from a real reading: "yes" gives off
    // and on, while "0" gives off for both.
    for (const auto& [text, hover, repeat] : {
             Case{"", false, true},
             Case{"1", true, true},
             Case{"0", false, false},
             Case{" 0 ", false, false},
             Case{"-1", true, true},
             Case{"yes", false, true},
             Case{"true", false, true},
             Case{"0.0", false, false},
         }) {
        EXPECT_EQ(readSwitch(text, kHoverToTypeDefault), hover) << '"' << text << '"';
        EXPECT_EQ(readSwitch(text, kRepeatKeysDefault), repeat) << '"' << text << '"';
    }
    EXPECT_EQ(switchText(true), "1");
    EXPECT_EQ(switchText(false), "0");
}

TEST(AccessOptions, ZoomIsOneOfTheFourChoicesElse100) {
    struct Case {
        std::string_view text;
        int percent;
    };
    // The number is matched by value, so "150.0" is 150, but "150.5" becomes 100 instead of being
    // cut to 150. "1.5" is not taken as a factor.
    for (const auto& [text, percent] : {
             Case{"", 100},
             Case{"100", 100},
             Case{"125", 125},
             Case{"150", 150},
             Case{"200", 200},
             Case{" 150", 150},
             Case{"150.0", 150},
             Case{"175", 100},
             Case{"150.5", 100},
             Case{"300", 100},
             Case{"0", 100},
             Case{"-150", 100},
             Case{"big", 100},
             Case{"1.5", 100},
         }) {
        EXPECT_EQ(readZoom(text), percent) << '"' << text << '"';
    }
}

}  // namespace
}  // namespace quorvane
