// SPDX-License-Identifier: GPL-3.0-or-later
// The hover and repeat timing on Qt's real event loop: the same classes the
// unit tests drive by hand, now with QTimer and QElapsedTimer underneath.
#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

#include "access/hover_dwell.h"
#include "access/key_repeat.h"
#include "access/qt_time_source.h"
#include "platform/server_auto_repeat.h"

namespace quorvane {
namespace {

using namespace std::chrono_literals;

class FixedRate final : public AutoRepeatSource {
public:
    explicit FixedRate(AutoRepeatRate rate) : rate_(rate) {}
    AutoRepeatRate current() override { return rate_; }

private:
    AutoRepeatRate rate_;
};

// Bounds hold on a loaded machine too: the event loop may run late, never early.
TEST(AccessTiming, AHoverFiresOnceOnTheEventLoopAfterTheDelay) {
    QtTimeSource time;
    std::vector<qint64> firedAt;
    std::vector<double> fractions;
    QElapsedTimer since;
    HoverDwell dwell{time,
                     {[&](HoverDwell::Target) { firedAt.push_back(since.elapsed()); },
                      [&](HoverDwell::Target, double fraction) { fractions.push_back(fraction); }}};
    dwell.setEnabled(true);
    dwell.setDelay(300ms);
    since.start();
    dwell.pointerEntered(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !firedAt.empty(); }, 5000));
    QTest::qWait(400);
    ASSERT_EQ(firedAt.size(), 1u);
    EXPECT_GE(firedAt[0], 300);
    ASSERT_GE(fractions.size(), 3u) << "the fill is redrawn while the dwell runs";
    for (std::size_t i = 2; i + 1 < fractions.size(); ++i) {
        EXPECT_GT(fractions[i], fractions[i - 1]);
        EXPECT_LT(fractions[i], 1.0);
    }
}

TEST(AccessTiming, AHeldKeyRepeatsOnTheEventLoopAndStopsAtTheRelease) {
    QtTimeSource time;
    FixedRate rate{{true, 200ms, 20ms}};
    std::vector<qint64> sentAt;
    QElapsedTimer since;
    KeyRepeat repeat{time, rate, [&](KeyIndex) {
                         sentAt.push_back(since.elapsed());
                         return true;
                     }};
    since.start();
    ASSERT_TRUE(repeat.press(0));
    QTest::qWait(500);
    const auto outcome = repeat.release();
    const qint64 heldFor = since.elapsed();
    ASSERT_GE(sentAt.size(), 3u);
    EXPECT_EQ(outcome, KeyRepeat::ReleaseOutcome::RepeatEnded);
    EXPECT_GE(sentAt.front(), 200) << "not before the delay";
    EXPECT_LE(static_cast<qint64>(sentAt.size()), (heldFor - 200) / 20 + 1) << "never faster than the rate";
    const auto atRelease = sentAt.size();
    QTest::qWait(200);
    EXPECT_EQ(sentAt.size(), atRelease);
}

TEST(AccessTiming, OffX11TheServerRateIsTheFallback) {
    // The widget tier runs on the offscreen platform: no X server to ask.
    EXPECT_EQ(makeServerAutoRepeatSource()->current(), kFallbackAutoRepeat);
    EXPECT_EQ(kFallbackAutoRepeat, (AutoRepeatRate{true, 660ms, 40ms}));
}

}  // namespace
}  // namespace quorvane
