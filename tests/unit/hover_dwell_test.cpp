// SPDX-License-Identifier: GPL-3.0-or-later
#include "access/hover_dwell.h"

#include <gtest/gtest.h>

#include <vector>

#include "manual_time_source.h"

namespace quorvane {
namespace {

using namespace std::chrono_literals;
using Target = HoverDwell::Target;

constexpr Target kKeyA = 0;
constexpr Target kKeyB = 1;

// Drives a HoverDwell by hand-moved time and records what it reports. Tests enter, press or leave
// a target and advance time_; the two callbacks append activations and progress fractions to the
// vectors that the tests then read.
class HoverDwellTest : public ::testing::Test {
protected:
    // Dwelling needs both settings on; a test below shows that either one alone does nothing.
    HoverDwellTest() {
        dwell_.setEnabled(true);
        dwell_.setLocked(true);
    }

    // One visit: enter, rest, leave.
    void visit(Target target, std::chrono::milliseconds rest) {
        dwell_.pointerEntered(target);
        time_.advance(rest);
        dwell_.pointerLeft(target);
    }

    // Declared before dwell_, which uses the time source and whose callbacks write to the vectors.
    // Members are built in this order and destroyed in reverse, so these outlive it.
    testing::ManualTimeSource time_;
    std::vector<Target> activated_;
    std::vector<std::pair<Target, double>> progress_;
    HoverDwell dwell_{
        time_,
        {[this](Target t) { activated_.push_back(t); }, [this](Target t, double f) { progress_.emplace_back(t, f); }}};
};

TEST_F(HoverDwellTest, FiresOnceWhenTheDelayHasPassedAndNeverAgainWhileResting) {
    dwell_.pointerEntered(kKeyA);
    // The tests that set no delay rely on the default of one second: nothing at 999 ms, the
    // activation at exactly 1000 ms.
    time_.advance(999ms);
    EXPECT_TRUE(activated_.empty());
    time_.advance(1ms);
    EXPECT_EQ(activated_, std::vector<Target>{kKeyA});
    time_.advance(60s);
    EXPECT_EQ(activated_, std::vector<Target>{kKeyA});
    EXPECT_EQ(time_.activeTimers(), 0) << "a spent visit keeps no timer running";
}

TEST_F(HoverDwellTest, LeavingBeforeTheDelayCancelsAndClearsTheFill) {
    visit(kKeyA, 990ms);
    time_.advance(5s);
    EXPECT_TRUE(activated_.empty());
    ASSERT_FALSE(progress_.empty());
    // The last report for a cancelled visit must be 0, or a partly filled key would stay on
    // display.
    EXPECT_EQ(progress_.back(), (std::pair<Target, double>{kKeyA, 0.0}));
}

TEST_F(HoverDwellTest, TheUsersSequenceRestPassOverAnotherKeyComeBack) {
    // Rest does not add up across visits. The 1500 ms give one activation and their surplus is
    // lost, 300 ms give none, and the last visit needs its own full second.
    visit(kKeyA, 1500ms);  // types A once
    visit(kKeyB, 300ms);   // a brief pass types nothing
    visit(kKeyA, 1000ms);  // back on A: a second A
    EXPECT_EQ(activated_, (std::vector<Target>{kKeyA, kKeyA}));
}

TEST_F(HoverDwellTest, DoesNothingInMoveableModeOrWhenOff) {
    for (const auto& [enabled, locked] : {std::pair{true, false}, std::pair{false, true}}) {
        SCOPED_TRACE(::testing::Message() << "enabled " << enabled << " locked " << locked);
        dwell_.setEnabled(enabled);
        dwell_.setLocked(locked);
        visit(kKeyA, 5s);
        EXPECT_TRUE(activated_.empty());
        EXPECT_EQ(time_.activeTimers(), 0);
    }
}

TEST_F(HoverDwellTest, SwitchingToMoveableMidDwellCancelsAndSwitchingBackNeedsAFreshEnter) {
    dwell_.pointerEntered(kKeyA);
    time_.advance(500ms);
    // Unlocking at 500 ms drops the visit. Locking again does not resume it, even though the
    // pointer never left, so the five seconds that follow produce nothing.
    dwell_.setLocked(false);
    time_.advance(2s);
    dwell_.setLocked(true);
    time_.advance(5s);
    EXPECT_TRUE(activated_.empty());
    dwell_.pointerLeft(kKeyA);
    visit(kKeyA, 1s);
    EXPECT_EQ(activated_, std::vector<Target>{kKeyA});
}

TEST_F(HoverDwellTest, ARealPressTypesAloneTheDwellDoesNotAddASecondKeystroke) {
    dwell_.pointerEntered(kKeyA);
    time_.advance(600ms);
    // The press uses up the visit, so the delay running out later must not activate the key again.
    dwell_.pointerPressed();
    time_.advance(5s);
    EXPECT_TRUE(activated_.empty());
}

TEST_F(HoverDwellTest, EnterOfTheNextKeyBeforeLeaveOfTheLastFollowsTheNewKey) {
    dwell_.pointerEntered(kKeyA);
    time_.advance(400ms);
    dwell_.pointerEntered(kKeyB);
    dwell_.pointerLeft(kKeyA);  // late, must not stop B
    time_.advance(999ms);
    EXPECT_TRUE(activated_.empty()) << "B's delay counts from its own enter";
    // B was entered at 400 ms, so it fires at 1400 ms; had A's start been kept, it would have
    // fired at 1000 ms.
    time_.advance(1ms);
    EXPECT_EQ(activated_, std::vector<Target>{kKeyB});
}

TEST_F(HoverDwellTest, ProgressGrowsAtAModestFrameRateAndStaysBelowFull) {
    dwell_.setDelay(500ms);
    dwell_.pointerEntered(kKeyA);
    time_.advance(125ms);
    // 125 of 500 ms is a quarter. After the activation the value falls back to 0 and does not rest
    // at 1.
    EXPECT_DOUBLE_EQ(dwell_.progress(), 0.25);
    time_.advance(375ms);
    EXPECT_EQ(activated_, std::vector<Target>{kKeyA});
    EXPECT_DOUBLE_EQ(dwell_.progress(), 0.0);

    // Reports: a 0 at the start, rising fractions below 1, a 0 at the end.
    ASSERT_GE(progress_.size(), 3u);
    // The division is in whole numbers: 500 / 40 gives 12 frames, plus the zero at each end, so 14
    // reports at most.
    EXPECT_LE(progress_.size(), 2u + 500 / 40) << "no more often than one frame each 40 ms";
    EXPECT_EQ(progress_.front().second, 0.0);
    EXPECT_EQ(progress_.back().second, 0.0);
    // Starts at the third report, which is compared with the second, and stops before the final 0,
    // which would break the rise. The size check above keeps the indexes valid.
    for (std::size_t i = 2; i + 1 < progress_.size(); ++i) {
        EXPECT_GT(progress_[i].second, progress_[i - 1].second);
        EXPECT_LT(progress_[i].second, 1.0);
    }
}

TEST(HoverDwell, TheClickMayHideTheWindowOrChangeTheModeFromInsideTheActivation) {
    testing::ManualTimeSource time;
    // The callback has to reach the object it is passed to, so it goes through this pointer, which
    // is set before any time passes.
    HoverDwell* dwell = nullptr;
    int fired = 0;
    HoverDwell hiding{time,
                      {[&](Target target) {
                           ++fired;
                           // These calls re-enter the object while it is still activating, so its
                           // own state must already be settled when the callback runs.
                           dwell->cancel();
                           dwell->pointerLeft(target);
                           dwell->setLocked(false);
                       },
                       {}}};
    dwell = &hiding;
    hiding.setEnabled(true);
    hiding.pointerEntered(kKeyA);
    time.advance(5s);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(time.activeTimers(), 0);

    // The callback left it unlocked, so it has to be locked again before a new visit can count.
    hiding.setLocked(true);
    hiding.pointerEntered(kKeyA);
    time.advance(1s);
    EXPECT_EQ(fired, 2) << "the state it left behind still works";
}

}  // namespace
}  // namespace quorvane
