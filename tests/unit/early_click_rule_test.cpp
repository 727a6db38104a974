// SPDX-License-Identifier: GPL-3.0-or-later
// The rule that lets a click's keys go out at the button's release: it must
// send only when the window is sure to click the same key with the same
// keys, whatever came between the press and the release.
#include "platform/early_click_rule.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>

namespace quorvane {
namespace {

using Stage = EarlyClickRule::Stage;

constexpr std::uint32_t kWindow = 0x400007;
constexpr KeyboardLocks kPlainLocks{0, 0};
constexpr KeyboardLocks kCapsLocked{2, 0};

// Plays a story, one word a step, and tells whether the keys went out:
//   press / release      the left button (the press stamped with the next time)
//   touch-press / touch-release   the same, emulated for a touch
//   arm                  the window arms the click for the latest press
//   arm-earlier          ... for the press before it
//   arm-caps             ... planned with Caps Lock on
//   key keymap caps      a key went down anywhere; a new keymap; Caps Lock locked
//   same slipped hidden gone   the pointer check after the release: where it was
//                        pressed; elsewhere; in a window no longer shown; no answer
//   off                  the window calls the click off (collects)
bool playStory(std::string_view story) {
    EarlyClickRule rule;
    rule.setLocks(kPlainLocks);
    std::uint32_t clock = 1000;
    std::uint32_t latestPress = 0;
    std::uint32_t pressBefore = 0;
    bool sent = false;
    const auto check = [&](PointerCheck pointer) {
        if (rule.pointerChecked(pointer)) {
            rule.sent();
        }
    };
    std::istringstream words{std::string(story)};
    for (std::string word; words >> word;) {
        ++clock;
        if (word == "press" || word == "touch-press") {
            pressBefore = latestPress;
            latestPress = clock;
            rule.buttonPressed(clock, word == "touch-press");
        } else if (word == "release" || word == "touch-release") {
            rule.buttonReleased(word == "touch-release");
        } else if (word == "arm") {
            rule.arm({latestPress, kWindow, 20, 30}, kPlainLocks);
        } else if (word == "arm-earlier") {
            rule.arm({pressBefore, kWindow, 20, 30}, kPlainLocks);
        } else if (word == "arm-caps") {
            rule.arm({latestPress, kWindow, 20, 30}, kCapsLocked);
        } else if (word == "key") {
            rule.keyboardActivity();
        } else if (word == "keymap") {
            rule.keymapChanged();
        } else if (word == "caps") {
            rule.locksChanged(kCapsLocked);
        } else if (word == "same") {
            check({true, true, true, 20, 30});
        } else if (word == "slipped") {
            check({true, true, true, 21, 30});
        } else if (word == "hidden") {
            check({true, false, true, 20, 30});
        } else if (word == "gone") {
            check({false, false, false, 0, 0});
        } else if (word == "off") {
            sent = rule.collect() || sent;
        } else {
            ADD_FAILURE() << "unknown step " << word;
        }
    }
    return rule.collect() || sent;
}

struct Story {
    const char* what;
    const char* steps;
    bool sends;
};

const Story kStories[] = {
    {"a click where it was pressed", "press arm release same", true},
    {"released where it was pressed, after two clicks", "press release press arm release same", true},
    {"released elsewhere (moved or warped)", "press arm release slipped", false},
    {"the window was hidden or minimised", "press arm release hidden", false},
    {"the window is gone", "press arm release gone", false},
    {"called off before the release", "press arm off release same", false},
    {"called off while the pointer is asked", "press arm release off same", false},
    {"armed after the release (the window lagged)", "press release arm", false},
    {"armed for an earlier press, the window lagging", "press release press arm-earlier release same", false},
    {"armed before any press", "arm press release same", false},
    {"a key typed while held (a switch, a keyboard)", "press arm key release same", false},
    {"a key typed before the window armed", "press key arm release same", false},
    {"a new keymap while held", "press arm keymap release same", false},
    {"Caps Lock changed while held", "press arm caps release same", false},
    {"planned with other locks than the server's", "press arm-caps release same", false},
    {"a second button meanwhile", "press arm press release release same", false},
    {"a touch's stand-in press", "touch-press arm touch-release same", false},
    {"a touch's stand-in release", "press arm touch-release same", false},
    {"a key typed before the press does not matter", "key press arm release same", true},
};

class EarlyClickStory : public ::testing::TestWithParam<Story> {};

TEST_P(EarlyClickStory, SendsOnlyWhenTheWindowIsSureToClickTheSame) {
    const Story& story = GetParam();
    EXPECT_EQ(playStory(story.steps), story.sends) << story.what << ": " << story.steps;
}

INSTANTIATE_TEST_SUITE_P(Stories, EarlyClickStory, ::testing::ValuesIn(kStories));

TEST(EarlyClickRule, TwoPressesStampedTheSameMillisecondNeverGoEarly) {
    EarlyClickRule rule;
    rule.buttonPressed(500, false);
    rule.buttonReleased(false);
    rule.buttonPressed(500, false);
    EXPECT_FALSE(rule.arm({500, kWindow, 1, 1}, {}));
}

TEST(EarlyClickRule, AClickThatWentOutIsCollectedOnceAndBlocksArmingUntilThen) {
    EarlyClickRule rule;
    rule.buttonPressed(10, false);
    ASSERT_TRUE(rule.arm({10, kWindow, 5, 5}, {}));
    ASSERT_EQ(rule.buttonReleased(false), EarlyClickRule::AtRelease::CheckPointer);
    ASSERT_TRUE(rule.pointerChecked({true, true, true, 5, 5}));
    EXPECT_EQ(rule.stage(), Stage::Sending);
    rule.sent();
    rule.buttonPressed(20, false);
    EXPECT_FALSE(rule.arm({20, kWindow, 5, 5}, {})) << "the window has not collected the last click";
    EXPECT_TRUE(rule.collect());
    EXPECT_FALSE(rule.collect());
}

struct EarlyKeysSetting {
    const char* value;
    bool wanted;
};

TEST(EarlyKeysSetting, OffOnlyForTheWordsThatSayOff) {
    const EarlyKeysSetting cases[] = {
        {"", true},     {"1", true},    {"on", true},  {"yes", true},    {"2", true},  {"0", false},
        {" 0 ", false}, {"OFF", false}, {"no", false}, {"False", false}, {"00", true}, {"\t0\n", false},
    };
    for (const auto& c : cases) EXPECT_EQ(earlyKeysWanted(c.value), c.wanted) << "'" << c.value << "'";
}

}  // namespace
}  // namespace quorvane
