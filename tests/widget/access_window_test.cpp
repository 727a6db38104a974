// SPDX-License-Identifier: GPL-3.0-or-later
// Hover to type, held keys that repeat and zoom in the real keyboard window,
// driven by pointer events, with a clock the test moves by hand.
#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

#include "manual_time_source.h"
#include "access/access_controller.h"
#include "doubles.h"
#include "keyboard/key_button.h"

namespace quorvane {
namespace {

using namespace std::chrono_literals;
using testing::ManualTimeSource;
using testing::Rig;

// Builds a loaded keyboard window, feeds it synthetic pointer events and compares the strings its
// sender double recorded with what should have been typed. AccessRig fixes the order: options go
// into the settings, the window loads from them, the hand-moved clock and the fixed rate are put
// in, and then the window is shown. Hover and repeat tests move or press, advance the clock and
// read sent(). Zoom tests read geometry, fonts and saved records instead, and the one that waits
// for the window system does so in real time.
constexpr KeyIndex kA = 0;
constexpr KeyIndex kS = 18;
constexpr KeyIndex kShift = 44;

// These figures fix the counts in the repeat tests: a key held for t ms, with t at least 500,
// types 1 + (t - 500) / 100 times, so 600 ms gives two keystrokes, 700 ms three and 800 ms four.
class FixedRate final : public AutoRepeatSource {
public:
    AutoRepeatRate current() override { return {true, 500ms, 100ms}; }
};

// A shown, loaded window whose hover and repeat run on the manual clock.
struct AccessRig {
    // The options are written before rig.loaded() so that the window finds them when it loads.
    // With an empty list the defaults stay in force.
    explicit AccessRig(std::initializer_list<std::pair<const char*, const char*>> options = {}) {
        for (const auto& [key, value] : options) rig.settings.write("Quorvane", "Options", key, value);
        form = rig.loaded();
        form->access().useTime(time, rates);
        form->show();
        // The result is kept for the tests to assert, because a fatal gtest assertion cannot be
        // used in a constructor.
        exposed = QTest::qWaitForWindowExposed(form.get());
        // The pointer starts over the bare client area, off every key.
        QTest::mouseMove(form->clientArea(), QPoint(2, 2));
    }
    KeyButton* key(KeyIndex index) const { return form->keyPad().button(index); }
    // The button is dereferenced at once, so the index must belong to a key that has one.
    void moveOnto(KeyIndex index) { QTest::mouseMove(key(index), key(index)->rect().center()); }
    void moveOff() { QTest::mouseMove(form->clientArea(), QPoint(2, 2)); }
    void press(KeyIndex index) { QTest::mousePress(key(index), Qt::LeftButton, {}, key(index)->rect().center()); }
    void release(KeyIndex index) { QTest::mouseRelease(key(index), Qt::LeftButton, {}, key(index)->rect().center()); }
    void goMoveable() { QTest::mouseClick(form->layoutPanel().moveableOption(), Qt::LeftButton); }
    // This is a reference to the live list, so the same call shows more entries once the clock has
    // moved on.
    const std::vector<std::string>& sent() const { return rig.sender.sent; }

    Rig rig;
    ManualTimeSource time;
    FixedRate rates;
    // Declared after the rig, the clock and the rates, so it is destroyed first, while the objects
    // it was given still exist.
    std::unique_ptr<KeyboardWindow> form;
    bool exposed = false;
};

using Sent = std::vector<std::string>;

TEST(HoverToType, RestingOnAKeyTypesItOnceAndOnlyAgainAfterLeavingAndComingBack) {
    AccessRig r{{"HoverToType", "1"}, {"HoverDelay", "500"}};
    ASSERT_TRUE(r.exposed);
    r.moveOnto(kA);
    // One millisecond short of the delay: the dwell is under way but nothing has been typed.
    r.time.advance(499ms);
    EXPECT_TRUE(r.sent().empty());
    EXPECT_TRUE(r.form->access().hover().isDwelling()) << "the fill runs across the key";
    r.time.advance(1ms);
    EXPECT_EQ(r.sent(), Sent{"{a}"});
    r.time.advance(5s);
    EXPECT_EQ(r.sent(), Sent{"{a}"}) << "resting on never types twice";
    // A brief pass over another key types nothing; coming back types again.
    r.moveOnto(kS);
    // These 300 ms are below the delay and do not carry over: the return to A starts a new dwell
    // that needs its full 500 ms.
    r.time.advance(300ms);
    r.moveOnto(kA);
    r.time.advance(500ms);
    EXPECT_EQ(r.sent(), (Sent{"{a}", "{a}"}));
    EXPECT_EQ(r.rig.activation.taken, 0) << "the focus stays with the target";
}

TEST(HoverToType, LeavingBeforeTheDelayCancels) {
    // HoverDelay is left unwritten, so the test also pins the delay used without it.
    AccessRig r{{"HoverToType", "1"}};
    ASSERT_TRUE(r.exposed);
    EXPECT_EQ(r.form->access().hoverDelay(), 1000ms) << "the default delay";
    r.moveOnto(kA);
    r.time.advance(900ms);
    r.moveOff();
    // Long enough for the cancelled dwell to finish three times over if leaving had merely paused
    // it.
    r.time.advance(3s);
    EXPECT_TRUE(r.sent().empty());
    EXPECT_FALSE(r.form->access().hover().isDwelling());
}

// Dwelling on Shift arms it without sending anything, so the two dwells leave one recorded string,
// with the plus sign for Shift in front.
TEST(HoverToType, ModifiersArmByHoverAndApplyToTheNextKey) {
    AccessRig r{{"HoverToType", "1"}, {"HoverDelay", "500"}};
    ASSERT_TRUE(r.exposed);
    r.moveOnto(kShift);
    r.time.advance(500ms);
    EXPECT_TRUE(r.key(kShift)->isBold());
    r.moveOnto(kA);
    r.time.advance(500ms);
    // Fatal, because the next line reads the first element.
    ASSERT_EQ(r.sent().size(), 1u);
    EXPECT_EQ(r.sent()[0][0], '+');
}

TEST(HoverToType, DoesNothingInMoveableModeOrWhenOff) {
    {
        // The inner scope destroys this window before the second one is built. Hover is switched
        // on here, so it is the moveable mode that holds typing back.
        AccessRig r{{"HoverToType", "1"}};
        ASSERT_TRUE(r.exposed);
        r.goMoveable();
        r.moveOnto(kA);
        r.time.advance(3s);
        EXPECT_TRUE(r.sent().empty());
    }
    AccessRig r;
    ASSERT_TRUE(r.exposed);
    EXPECT_FALSE(r.form->access().hoverToType()) << "off by default";
    r.moveOnto(kA);
    r.time.advance(3s);
    EXPECT_TRUE(r.sent().empty());
}

TEST(RepeatHeldKeys, AHeldKeyRepeatsAfterTheServersDelayAtItsRateAndTheReleaseSendsNothingMore) {
    AccessRig r;
    ASSERT_TRUE(r.exposed);
    r.press(kA);
    r.time.advance(499ms);
    // The press itself sends nothing; the first keystroke waits for the delay to run out.
    EXPECT_TRUE(r.sent().empty());
    r.time.advance(1ms);
    EXPECT_EQ(r.sent().size(), 1u);
    r.time.advance(300ms);
    EXPECT_EQ(r.sent(), Sent(4, "{a}"));
    r.release(kA);
    // The release of a key that has repeated must not count as a click, and no timer may go on
    // firing after it.
    r.time.advance(2s);
    EXPECT_EQ(r.sent(), Sent(4, "{a}"));
    EXPECT_FALSE(r.key(kA)->isDown());
}

TEST(RepeatHeldKeys, AShortPressIsOneKeystroke) {
    AccessRig r;
    ASSERT_TRUE(r.exposed);
    r.press(kA);
    r.time.advance(200ms);
    // 200 ms is below the delay, so no repeat has fired and it is the release that sends the
    // keystroke.
    r.release(kA);
    r.time.advance(2s);
    EXPECT_EQ(r.sent(), Sent{"{a}"});
}

TEST(RepeatHeldKeys, ModifiersApplyToEveryRepeatAndAreDisarmedOnceAfterTheRelease) {
    AccessRig r;
    ASSERT_TRUE(r.exposed);
    // This click arms Shift before the run starts. It has to stay armed through the three
    // keystrokes at 500, 600 and 700 ms, so disarming belongs to the release and not to each
    // keystroke.
    QTest::mouseClick(r.key(kShift), Qt::LeftButton);
    r.press(kA);
    r.time.advance(700ms);
    r.release(kA);
    ASSERT_EQ(r.sent().size(), 3u);
    for (const std::string& keys : r.sent()) EXPECT_EQ(keys, r.sent()[0]);
    EXPECT_EQ(r.sent()[0][0], '+');
    EXPECT_FALSE(r.key(kShift)->isBold());
    // A plain click afterwards shows that the disarmed Shift is gone from the output too, not just
    // from the look of its key.
    QTest::mouseClick(r.key(kA), Qt::LeftButton);
    EXPECT_EQ(r.sent().back(), "{a}");
}

TEST(RepeatHeldKeys, ModifiersLockKeysAndTheOptionOffNeverRepeat) {
    AccessRig r{{"RepeatKeys", "0"}};
    ASSERT_TRUE(r.exposed);
    EXPECT_FALSE(r.form->access().repeatKeysMenuItem()->isChecked());
    r.press(kA);
    r.time.advance(2s);
    r.release(kA);
    EXPECT_EQ(r.sent(), Sent{"{a}"}) << "off, a long press is one click";
    AccessRig on;
    ASSERT_TRUE(on.exposed);
    // Each key is released before the next is pressed, so no press overlaps another.
    for (const KeyIndex key : {kShift, kCapsLockKey}) {
        on.press(key);
        on.time.advance(2s);
        EXPECT_FALSE(on.form->access().repeat().hasRepeated()) << key;
        on.release(key);
    }
}

TEST(RepeatHeldKeys, EveryStopEndsTheRunAndTheLateReleaseSendsNothing) {
    // Each stop acts on a running repeat while the button is still down. The last one moves the
    // pointer to a point outside the key's rectangle without releasing.
    const std::vector<std::pair<const char*, std::function<void(AccessRig&)>>> stops{
        {"window hidden", [](AccessRig& r) { r.form->hide(); }},
        {"minimized", [](AccessRig& r) { r.form->minimize(); }},
        {"keys-only shape", [](AccessRig& r) { r.form->keysOnlyMode().button()->click(); }},
        {"option off", [](AccessRig& r) { r.form->access().repeatKeysMenuItem()->trigger(); }},
        {"slid off the key", [](AccessRig& r) { QTest::mouseMove(r.key(kA), QPoint(-20, -20)); }},
    };
    for (const auto& [name, stop] : stops) {
        AccessRig r;
        ASSERT_TRUE(r.exposed);
        r.press(kA);
        r.time.advance(600ms);
        // The keystrokes at 500 and 600 ms prove that the run was going, so a stop cannot pass by
        // acting on nothing.
        ASSERT_EQ(r.sent().size(), 2u) << name;
        stop(r);
        r.time.advance(2s);
        EXPECT_EQ(r.sent().size(), 2u) << name;
        // No timer may be left behind: the run has ended, not just gone silent.
        EXPECT_EQ(r.time.activeTimers(), 0) << name;
        r.release(kA);
        EXPECT_EQ(r.sent().size(), 2u) << name;
    }
}

TEST(RepeatHeldKeys, InMoveableModeAPressIsADragNeverARepeat) {
    AccessRig r;
    ASSERT_TRUE(r.exposed);
    r.goMoveable();
    r.press(kA);
    r.time.advance(2s);
    EXPECT_FALSE(r.form->access().repeat().isRunning());
    r.release(kA);
    EXPECT_TRUE(r.sent().empty());
}

TEST(AccessMenu, TheItemsStandBeforeSetDefaultsAndStoreWhatTheUserPicks) {
    AccessRig r;
    AccessController& access = r.form->access();
    const QList<QAction*> items = r.form->optionsMenu()->actions();
    // The index is -1 for an action that is not in the menu, which the loop below relies on.
    const auto at = [&](QAction* item) { return items.indexOf(item); };
    EXPECT_LT(at(access.hoverToTypeMenuItem()), at(r.form->setDefaultsMenuItem()));
    // The others are in the Preferences window, not the menu.
    for (QAction* item :
         {access.hoverDelayMenu()->menuAction(), access.repeatKeysMenuItem(), access.zoomMenu()->menuAction()})
        EXPECT_EQ(at(item), -1) << item->text().toStdString();
    EXPECT_TRUE(access.repeatKeysMenuItem()->isChecked());
    EXPECT_FALSE(access.hoverToTypeMenuItem()->isChecked());

    // Triggering flips a checkable item, so the stored values follow from the states just checked:
    // hover goes from off to 1, repeat from on to 0.
    access.hoverToTypeMenuItem()->trigger();
    access.hoverDelayMenu()->actions().at(3)->trigger();  // 1.5 s
    access.repeatKeysMenuItem()->trigger();
    // The fallback text makes an option that was never written show up as such in a failure.
    const auto option = [&](const char* key) { return r.rig.settings.read("Quorvane", "Options", key, "<none>"); };
    EXPECT_EQ(option("HoverToType"), "1");
    EXPECT_EQ(option("HoverDelay"), "1500");
    EXPECT_EQ(option("RepeatKeys"), "0");
    EXPECT_EQ(access.hoverDelay(), 1500ms);
    QStringList zooms;
    // The star marks the checked item, so one comparison covers the texts, their order and that a
    // single choice is checked.
    for (QAction* item : access.zoomMenu()->actions()) zooms << item->text() + (item->isChecked() ? "*" : "");
    EXPECT_EQ(zooms, (QStringList{"100 %*", "125 %", "150 %", "200 %"}));
}

// At 96 dpi a pixel is 15 twips, so key A's 960, 1560 and 375 give 64, 104 and 25 pixels. At 125 %
// the width is 31.25 and becomes 31; at 150 % it is 37.5 and becomes 38.
struct ZoomCase {
    const char* stored;
    QRect keyA;  // key A, built at 960, 1560, 375 x 375 twips
    QSize client;
};

TEST(Zoom, KeysAndTheClientAreaTakeTheirPixelsFromTwipsAtTheZoom) {
    const ZoomCase cases[] = {
        {"100", {64, 104, 25, 25}, {584, 277}}, {"125", {80, 130, 31, 31}, {730, 346}},
        {"150", {96, 156, 38, 38}, {876, 416}}, {"200", {128, 208, 50, 50}, {1168, 554}},
        {"175", {64, 104, 25, 25}, {584, 277}},  // no choice: 100 %
    };
    for (const ZoomCase& c : cases) {
        AccessRig r{{"Zoom", c.stored}};
        ASSERT_TRUE(r.exposed);
        // The expected pixels hold at this resolution alone, so another one stops the test instead
        // of giving misleading failures.
        ASSERT_EQ(screenTwipsPerPixel(r.form.get()).x, 15.0) << "the figures are for 96 dpi";
        EXPECT_EQ(r.key(kA)->geometry(), c.keyA) << c.stored;
        EXPECT_EQ(r.form->clientArea()->size(), c.client) << c.stored;
        EXPECT_EQ(r.form->keyPad().control(kA)->width(), 375) << "twips stay as built";
    }
}

TEST(Zoom, FontsScaleAndBackWithoutDrift) {
    AccessRig r;
    ASSERT_TRUE(r.exposed);
    const double key = r.key(kA)->font().pointSizeF();
    const double box = r.form->sizingPanel().setButton()->font().pointSizeF();
    r.form->access().zoomMenu()->actions().at(3)->trigger();  // 200 %
    EXPECT_DOUBLE_EQ(r.key(kA)->font().pointSizeF(), 2 * key);
    EXPECT_DOUBLE_EQ(r.form->sizingPanel().setButton()->font().pointSizeF(), 2 * box);
    // Arming changes the font while it is enlarged. Going back to 100 % must still give the plain
    // size, which fails if the bold font keeps the doubled size as its base.
    QTest::mouseClick(r.key(kShift), Qt::LeftButton);  // turns bold at 200 %
    r.form->access().zoomMenu()->actions().at(0)->trigger();
    EXPECT_DOUBLE_EQ(r.key(kA)->font().pointSizeF(), key);
    EXPECT_DOUBLE_EQ(r.key(kShift)->font().pointSizeF(), key);
    EXPECT_EQ(r.rig.settings.read("Quorvane", "Options", "Zoom", ""), "100");
}

TEST(Zoom, ChangingTheZoomKeepsTheTopLeftCorner) {
    AccessRig r;
    ASSERT_TRUE(r.exposed);
    r.form->move(40, 30);
    // Lets the window system carry out the move before the corner is read; the manual clock has no
    // part in this.
    QTest::qWait(50);
    const QPoint corner = r.form->pos();
    r.form->access().zoomMenu()->actions().at(1)->trigger();  // 125 %: still fits the test screen
    QTest::qWait(50);
    EXPECT_EQ(r.form->pos(), corner);
    EXPECT_EQ(r.form->clientArea()->size(), QSize(730, 346));
}

TEST(Zoom, SavedRecordsAreByteForByteTheSameAtEveryZoom) {
    // Each call builds its own window at the given zoom, moves key A in twips, saves, and joins
    // two records so that one comparison covers the moved key and another.
    const auto saved = [](const char* zoom) {
        AccessRig r{{"Zoom", zoom}};
        r.form->keyPad().control(kA)->move(1001, 1559.5f);  // a place no pixel grid holds
        QTest::mouseClick(r.form->layoutPanel().saveKeysButton(), Qt::LeftButton);
        return r.rig.settings.read("Quorvane", "Keys", "key1", "") + "|" +
               r.rig.settings.read("Quorvane", "Keys", "key2", "");
    };
    const std::string atHundred = saved("100");
    // The second coordinate given to move() comes first in the record. Going through pixels would
    // spoil both: 1001 / 15 is 66.73, and rounding to 67 would save 1005.
    EXPECT_TRUE(atHundred.starts_with("375;375;1559.5;1001;True;"));
    EXPECT_EQ(saved("150"), atHundred);
    EXPECT_EQ(saved("125"), atHundred);
}

}  // namespace
}  // namespace quorvane
