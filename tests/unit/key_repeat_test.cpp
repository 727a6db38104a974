// SPDX-License-Identifier: GPL-3.0-or-later
#include "access/key_repeat.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "access/repeatable_keys.h"
#include "manual_time_source.h"

namespace quorvane {
namespace {

using namespace std::chrono_literals;
using Outcome = KeyRepeat::ReleaseOutcome;

constexpr KeyIndex kKeyA = 0;
constexpr KeyIndex kKeyB = 1;

// The server's setting as a test sets it; counts the reads.
class SetRates final : public AutoRepeatSource {
public:
    AutoRepeatRate current() override {
        // Counting here lets a test prove that the setting is read once for each press and not
        // again for each repeat.
        ++reads;
        return rate;
    }
    // A public field, so a test can change the setting between two presses, as a user could while
    // the program runs.
    AutoRepeatRate rate{true, 500ms, 30ms};
    int reads = 0;
};

class KeyRepeatTest : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse, so the clock, the rates and the
    // list of sent keys exist before repeat_ is made and are still there when it goes. Keep
    // repeat_ below them.
    testing::ManualTimeSource time_;
    SetRates rates_;
    std::vector<KeyIndex> sent_;
    // The callback's answer steers the run: true means the key was sent and repeating goes on,
    // false means the press was already dealt with and the run must end. The unique_ptr lets a
    // test destroy the object early.
    std::unique_ptr<KeyRepeat> repeat_ = std::make_unique<KeyRepeat>(time_, rates_, [this](KeyIndex key) {
        if (pressAlreadyClicked_) return false;
        sent_.push_back(key);
        return true;
    });
    // The sender found the press's click already sent at the button's release.
    bool pressAlreadyClicked_ = false;
};

TEST_F(KeyRepeatTest, APressWhoseClickWentOutAtTheReleaseNeverStartsARun) {
    ASSERT_TRUE(repeat_->press(kKeyA));
    pressAlreadyClicked_ = true;
    // With the default rate this is 650 ms, enough for six repeats if the refusal did not end the
    // run at the first one.
    time_.advance(rates_.rate.delay + rates_.rate.interval * 5);
    EXPECT_TRUE(sent_.empty());
    EXPECT_FALSE(repeat_->isRunning()) << "the timer must not keep asking";
    EXPECT_EQ(repeat_->release(), Outcome::Click) << "the click stands, and finds its keys sent";
}

TEST_F(KeyRepeatTest, FirstRepeatAfterTheServersDelayThenOnePerInterval) {
    for (const AutoRepeatRate rate :
         {AutoRepeatRate{true, 500ms, 30ms}, AutoRepeatRate{true, 660ms, 40ms}, AutoRepeatRate{true, 200ms, 100ms}}) {
        SCOPED_TRACE(::testing::Message() << rate.delay.count() << " ms / " << rate.interval.count() << " ms");
        rates_.rate = rate;
        sent_.clear();
        ASSERT_TRUE(repeat_->press(kKeyA));
        // The steps stop 1 ms short of each limit and then cross it. At 500/30 ms, nothing is sent
        // by 499 ms and one key at 500 ms; by 799 ms there are ten, the last at 770 ms, and the
        // eleventh comes at 800 ms.
        time_.advance(rate.delay - 1ms);
        EXPECT_TRUE(sent_.empty());
        time_.advance(1ms);
        EXPECT_EQ(sent_.size(), 1u);
        time_.advance(rate.interval * 10 - 1ms);
        EXPECT_EQ(sent_.size(), 10u);
        time_.advance(1ms);
        EXPECT_EQ(sent_, std::vector<KeyIndex>(11, kKeyA));
        EXPECT_EQ(repeat_->release(), Outcome::RepeatEnded);
        time_.advance(5s);
        EXPECT_EQ(sent_.size(), 11u) << "a release after repeats sends nothing more";
    }
}

TEST_F(KeyRepeatTest, AShortPressIsOneOrdinaryClickAndIsReportedOnce) {
    repeat_->press(kKeyA);
    // One millisecond short of the default delay of 500 ms, the longest press that is still a
    // plain click.
    time_.advance(499ms);
    EXPECT_EQ(repeat_->release(), Outcome::Click);
    EXPECT_EQ(repeat_->release(), Outcome::NoPress) << "released() after keyClicked must not click twice";
    time_.advance(5s);
    EXPECT_TRUE(sent_.empty());
}

// Every way a run has to end; the event comes 100 ms into the repeats.
struct StopCase {
    const char* name;
    std::function<void(KeyRepeat&)> event;
    // What release() reports once the event has happened. A release has used up the press, so a
    // second finds none; a cancel or a switched-off option ends the run but keeps the press, which
    // has already repeated; a press on another key starts afresh and has not repeated yet.
    Outcome laterRelease;
};

TEST_F(KeyRepeatTest, StopsOnEveryListedEvent) {
    const std::vector<StopCase> cases{
        {"release", [](KeyRepeat& r) { r.release(); }, Outcome::NoPress},
        {"window hidden, shaped, drag, grab lost", [](KeyRepeat& r) { r.cancel(); }, Outcome::RepeatEnded},
        {"option switched off", [](KeyRepeat& r) { r.setEnabled(false); }, Outcome::RepeatEnded},
        {"press elsewhere", [](KeyRepeat& r) { r.press(kKeyB); }, Outcome::Click},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One KeyRepeat serves all the cases, and an earlier one switches the option off, so it is
        // switched on again for each.
        repeat_->setEnabled(true);
        sent_.clear();
        repeat_->press(kKeyA);
        // Repeats fall at 500, 530, 560 and 590 ms, so the run is well under way when the event
        // comes.
        time_.advance(600ms);
        const auto sentBefore = sent_.size();
        ASSERT_GT(sentBefore, 0u);
        c.event(*repeat_);
        time_.advance(120ms);  // not yet B's delay after a press elsewhere
        EXPECT_EQ(sent_.size(), sentBefore);
        EXPECT_EQ(repeat_->release(), c.laterRelease);
        time_.advance(5s);
        EXPECT_EQ(sent_.size(), sentBefore);
        // Counting sent keys would miss a timer that keeps firing without sending, so the clock is
        // asked as well.
        EXPECT_EQ(time_.activeTimers(), 0);
    }
}

TEST_F(KeyRepeatTest, ProgramEndStopsARun) {
    repeat_->press(kKeyA);
    time_.advance(600ms);
    const auto sentBefore = sent_.size();
    // Destroying the object in the middle of a run has to stop its timer, or a later tick would
    // call into an object that is gone.
    repeat_.reset();
    time_.advance(5s);
    EXPECT_EQ(sent_.size(), sentBefore);
    EXPECT_EQ(time_.activeTimers(), 0);
}

TEST_F(KeyRepeatTest, ACancelBeforeTheDelayLeavesAnOrdinaryClick) {
    repeat_->press(kKeyA);
    time_.advance(300ms);
    // Nothing has been sent yet, so the cancel takes away only the coming repeats. The press still
    // counts as a click, unlike a cancel after the first repeat, which leaves RepeatEnded.
    repeat_->cancel();
    time_.advance(5s);
    EXPECT_TRUE(sent_.empty());
    EXPECT_EQ(repeat_->release(), Outcome::Click);
}

TEST_F(KeyRepeatTest, NoRunWhenTheKeyDoesNotRepeatTheOptionIsOffOrTheServerSaysOff) {
    struct Case {
        const char* name;
        KeyIndex key;
        bool option;
        bool serverRepeat;
    };
    // Each row has exactly one reason against a run: the key itself in the first two, then the
    // option, then the server.
    for (const Case& c : {Case{"SHT", 44, true, true}, Case{"CL", kCapsLockKey, true, true},
                          Case{"option off", kKeyA, false, true}, Case{"xset r off", kKeyA, true, false}}) {
        SCOPED_TRACE(c.name);
        repeat_->setEnabled(c.option);
        rates_.rate.on = c.serverRepeat;
        // press() returns false because no run will start, yet it still remembers the press;
        // otherwise the release below would report NoPress and the click would be lost.
        EXPECT_FALSE(repeat_->press(c.key));
        time_.advance(5s);
        EXPECT_TRUE(sent_.empty());
        EXPECT_EQ(repeat_->release(), Outcome::Click) << "a long press is one click";
    }
}

TEST_F(KeyRepeatTest, EachPressFollowsTheServersCurrentSetting) {
    repeat_->press(kKeyA);
    repeat_->release();
    rates_.rate = {true, 250ms, 50ms};  // xset r rate 250 20
    repeat_->press(kKeyA);
    time_.advance(250ms);
    EXPECT_EQ(sent_.size(), 1u);
    repeat_->release();
    // Two presses, two reads: the repeat in the second run used the rate read at its press.
    EXPECT_EQ(rates_.reads, 2);
}

TEST_F(KeyRepeatTest, AnIntervalOfZeroFromTheServerDoesNotFlood) {
    rates_.rate = {true, 0ms, 0ms};
    repeat_->press(kKeyA);
    // Zeros are replaced by the fallback rate, so one repeat after the delay and four more
    // intervals make five. Taken literally, a zero interval would never let the clock move on.
    time_.advance(kFallbackAutoRepeat.delay + kFallbackAutoRepeat.interval * 4);
    EXPECT_EQ(sent_.size(), 5u);
}

TEST(RepeatableKeys, EveryTypingKeyRepeatsButNotModifiersOrLocks) {
    const std::vector<int> neverRepeat{43, 44, 45, 47, 49, 50, 51, 108, 110};  // CL, SHT, CTR, ALT, SL, NumLock
    // The keys are gathered in table order, so the expected list must follow that order as well as
    // hold the same keys.
    std::vector<int> notRepeating;
    for (const KeyInfo& key : everyKey()) {
        if (!isRepeatableKey(key.index)) notRepeating.push_back(key.index);
    }
    EXPECT_EQ(notRepeating, neverRepeat);
    // Gaps inside the table and numbers beyond either end simply do not repeat; callers need not
    // check first that a key exists.
    for (const int hole : {-1, 6, 26, 113, 1000}) EXPECT_FALSE(isRepeatableKey(hole)) << hole;
    EXPECT_EQ(keyAt(kScrollLockKey)->caption, "SL");
    EXPECT_EQ(keyAt(kNumLockKey)->caption, "NumLock");
}

}  // namespace
}  // namespace quorvane
