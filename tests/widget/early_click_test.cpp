// SPDX-License-Identifier: GPL-3.0-or-later
// A key's press tells the sender what its click will send, so the keys can go
// out at the button's release before the GUI thread sees it. What a press
// announces must be exactly what its click sends: the sender drops a click
// whose text it already sent, and any difference would type twice.
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "doubles.h"
#include "keyboard/key_button.h"
#include "layout/layout_panel.h"

namespace quorvane {
namespace {

using testing::Rig;
using Texts = std::vector<std::string>;

constexpr KeyIndex kA = 0;
constexpr KeyIndex kCapsLock = 43;
constexpr KeyIndex kShift = 44;
constexpr KeyIndex kAlt = 47;
constexpr KeyIndex kCtrl = 50;

// `form` is built from `rig`, so `rig` must stay declared above it: members are initialised in
// declaration order and destroyed in reverse, which also lets the window go first.
struct EarlyRig {
    EarlyRig() : form(rig.loaded()) {
        form->show();
        exposed = QTest::qWaitForWindowExposed(form.get());
    }
    KeyButton* key(KeyIndex index) const { return form->keyPad().button(index); }
    void click(KeyIndex index) { QTest::mouseClick(key(index), Qt::LeftButton, {}, key(index)->rect().center()); }

    Rig rig;
    std::unique_ptr<KeyboardWindow> form;
    bool exposed = false;
};

TEST(EarlyClick, EveryKeyAnnouncesAtItsPressExactlyWhatItsClickSends) {
    EarlyRig r;
    ASSERT_TRUE(r.exposed);
    // Every key alone, then after each modifier and Caps Lock: the prefixes
    // and capitals a click applies must be in the announced text too.
    for (const int before : std::initializer_list<int>{-1, kShift, kCtrl, kAlt, kCapsLock}) {
        for (const KeyInfo& key : everyKey()) {
            // -1 means the key is clicked alone. The modifier is clicked again for each key,
            // because the clean-up below disarms it every round.
            if (before >= 0) r.click(static_cast<KeyIndex>(before));
            // A copy, taken after the modifier's own click: a reference would grow along with
            // `sent` and the size comparison would never see a new text.
            const Texts sentBefore = r.rig.sender.sent;
            r.rig.sender.expected.clear();
            r.click(key.index);
            const Texts& sent = r.rig.sender.sent;
            if (sent.size() > sentBefore.size()) {
                // One announcement, equal to the newest text: after Shift, A must announce and
                // send "+{a}". A second announcement fails too.
                EXPECT_EQ(r.rig.sender.expected, Texts{sent.back()}) << "key " << key.index << " after " << before;
            } else {
                EXPECT_TRUE(r.rig.sender.expected.empty()) << "key " << key.index << " sends nothing";
            }
            // Leave no modifier armed for the next case.
            for (const KeyIndex modifier : {kShift, kCtrl, kAlt})
                if (r.form->keyPad().modifiers().isBold(modifier)) r.click(modifier);
            // Clicked only while still on: when the key under test was Caps Lock itself, its click
            // may already have turned it off, and another would turn it on for the next key.
            if (r.form->keyPad().modifiers().capsLock) r.click(kCapsLock);
        }
    }
}

TEST(EarlyClick, APressAnnouncesWithoutDisarmingTheModifiersItsClickUses) {
    EarlyRig r;
    ASSERT_TRUE(r.exposed);
    r.click(kShift);
    QTest::mousePress(r.key(kA), Qt::LeftButton, {}, r.key(kA)->rect().center());
    EXPECT_EQ(r.rig.sender.expected, Texts{"+{a}"});
    EXPECT_TRUE(r.form->keyPad().modifiers().shiftArmed) << "only the click itself uses Shift up";
    QTest::mouseRelease(r.key(kA), Qt::LeftButton, {}, r.key(kA)->rect().center());
    EXPECT_EQ(r.rig.sender.sent, Texts{"+{a}"});
    EXPECT_FALSE(r.form->keyPad().modifiers().shiftArmed);
    EXPECT_GE(r.rig.sender.forgotten, 1) << "the press is over";
}

TEST(EarlyClick, APressTellsWhereAndWhenItWasAndOnlyItsOwnReleaseFindsTheKeysSent) {
    EarlyRig r;
    ASSERT_TRUE(r.exposed);
    const QPoint inKey = r.key(kA)->rect().center();
    QTest::mousePress(r.key(kA), Qt::LeftButton, {}, inKey);
    // The sender is told the place in the window's coordinates, not the key's, so the point is
    // mapped before comparing.
    const QPoint inWindow = r.key(kA)->mapTo(r.form.get(), inKey);
    EXPECT_EQ(r.rig.sender.lastPress.x, inWindow.x());
    EXPECT_EQ(r.rig.sender.lastPress.y, inWindow.y());
    EXPECT_NE(r.rig.sender.lastPress.window, 0u);
    QTest::mouseRelease(r.key(kA), Qt::LeftButton, {}, inKey);
    EXPECT_EQ(r.rig.sender.pressClicks, 1);
    // A click by scanning or hover is not the press's: it never finds keys sent early.
    r.key(kA)->click();
    EXPECT_EQ(r.rig.sender.sent, (Texts{"{a}", "{a}"}));
    EXPECT_EQ(r.rig.sender.pressClicks, 1);
}

TEST(EarlyClick, WhatChangesAHeldKeysClickCallsItsEarlyKeysOff) {
    struct Change {
        const char* what;
        std::function<void(EarlyRig&)> apply;
    };
    // The changes come while A is still held and no release follows, so only the change itself can
    // raise the count. They take the rig as an argument, which gives each a fresh window: a hidden
    // key or an armed Shift doesn't reach the next case.
    const Change changes[] = {
        {"a modifier chosen by scanning", [](EarlyRig& r) { r.form->keyPad().onKeyClicked(kShift); }},
        {"a key clicked by hover", [](EarlyRig& r) { r.key(kCapsLock)->click(); }},
        {"the held key hidden", [](EarlyRig& r) { r.key(kA)->hide(); }},
        {"the held key disabled", [](EarlyRig& r) { r.key(kA)->setEnabled(false); }},
    };
    for (const Change& change : changes) {
        EarlyRig r;
        ASSERT_TRUE(r.exposed);
        QTest::mousePress(r.key(kA), Qt::LeftButton, {}, r.key(kA)->rect().center());
        const int before = r.rig.sender.calledOff;
        change.apply(r);
        EXPECT_GT(r.rig.sender.calledOff, before) << change.what;
    }
}

TEST(EarlyClick, AHeldKeyWhoseClickWentOutEarlyDoesNotStartRepeating) {
    EarlyRig r;
    ASSERT_TRUE(r.exposed);
    // Set by hand, without a press or a timer. The same call after clearing it sends "{a}", which
    // shows that the flag alone held the repeat back.
    r.rig.sender.clickSentEarly = true;
    EXPECT_FALSE(r.form->keyPad().sendRepeat(kA));
    EXPECT_TRUE(r.rig.sender.sent.empty());
    r.rig.sender.clickSentEarly = false;
    EXPECT_TRUE(r.form->keyPad().sendRepeat(kA));
    EXPECT_EQ(r.rig.sender.sent, Texts{"{a}"});
}

TEST(EarlyClick, AReleaseOffTheKeyCallsTheClickOff) {
    EarlyRig r;
    ASSERT_TRUE(r.exposed);
    QTest::mousePress(r.key(kA), Qt::LeftButton, {}, r.key(kA)->rect().center());
    const int forgottenAtPress = r.rig.sender.forgotten;
    // Key coordinates start at (0, 0), so (-5, -5) lies outside the button, and Qt gives no click
    // for a release there.
    QTest::mouseRelease(r.key(kA), Qt::LeftButton, {}, QPoint(-5, -5));
    EXPECT_TRUE(r.rig.sender.sent.empty());
    EXPECT_GT(r.rig.sender.forgotten, forgottenAtPress);
}

TEST(EarlyClick, NothingIsAnnouncedWhileTheFocusMustFirstBeHandedBack) {
    EarlyRig r;
    ASSERT_TRUE(r.exposed);
    // Must be set before the press, which is when the announcement is decided. The click itself
    // still sends "{a}"; only the early notice is withheld.
    r.rig.activation.handBackPending = true;
    r.click(kA);
    EXPECT_TRUE(r.rig.sender.expected.empty()) << "early keys would land in our own text box";
    EXPECT_EQ(r.rig.sender.sent, Texts{"{a}"});
}

TEST(EarlyClick, NothingIsAnnouncedInMoveableMode) {
    EarlyRig r;
    ASSERT_TRUE(r.exposed);
    QTest::mouseClick(r.form->layoutPanel().moveableOption(), Qt::LeftButton);
    r.click(kA);
    EXPECT_TRUE(r.rig.sender.expected.empty()) << "a press there starts a drag";
    EXPECT_TRUE(r.rig.sender.sent.empty());
}

}  // namespace
}  // namespace quorvane
