// SPDX-License-Identifier: GPL-3.0-or-later
// Options → Dock in the real keyboard window on Qt's offscreen screen: the
// docked window spans the screen at its edge with its keys scaled to fit,
// zoom waits while docked, and undocking gives back the floating place and
// size; the stored layouts do not change.
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

#include "doubles.h"
#include "keyboard/key_button.h"
#include "placement/dock_controller.h"
#include "window/keys_only_mode.h"
#include "access/access_controller.h"

namespace quorvane {
namespace {

using testing::Rig;
constexpr KeyIndex kA = 0;

struct DockRig {
    explicit DockRig(const char* stored = nullptr) {
        if (stored) rig.settings.write("Quorvane", "Options", "Dock", stored);
        form = rig.loaded();
        exposed = QTest::qWaitForWindowExposed(form.get());
        settle();
    }
    QRect screen() const { return form->screen()->geometry(); }
    void choose(int item) {
        form->dock().dockMenu()->actions().at(item)->trigger();
        settle();
    }
    // Re-placements run from a short timer: waits until the window has kept
    // its geometry for a while (generous, for a loaded machine).
    void settle() {
        QRect last = form->geometry();
        for (int quiet = 0, round = 0; quiet < 4 && round < 100; ++round) {
            QTest::qWait(40);
            quiet = form->geometry() == last ? quiet + 1 : 0;
            last = form->geometry();
        }
    }
    Rig rig;
    std::unique_ptr<KeyboardWindow> form;
    bool exposed = false;
};

TEST(Dock, StoredChoicesDockAtTheirEdgeAndAnythingElseFloats) {
    struct Case {
        const char* stored;
        bool docked;
        bool atBottom;
    };
    for (const auto& [stored, docked, atBottom] :
         {Case{"1", true, true}, Case{"2", true, false}, Case{"0", false, false}, Case{"7", false, false},
          Case{"bottom", false, false}}) {
        DockRig r(stored);
        ASSERT_TRUE(r.exposed);
        EXPECT_EQ(r.form->dock().isDocked(), docked) << stored;
        if (!docked) continue;
        const QRect window = r.form->geometry();
        EXPECT_EQ(window.width(), r.screen().width()) << stored;
        EXPECT_EQ(window.left(), r.screen().left()) << stored;
        EXPECT_EQ(atBottom ? window.bottom() : window.top(), atBottom ? r.screen().bottom() : r.screen().top())
            << stored;
        // No frame while docked.
        EXPECT_FALSE(r.rig.windowSystem.border.back()) << stored;
    }
}

TEST(Dock, KeysTakeTheDockScaleAndZoomWaitsForUndocking) {
    DockRig r;
    ASSERT_TRUE(r.exposed);
    r.form->move(30, 20);
    r.settle();
    const QRect floating = r.form->geometry();
    const int keyWidth = r.form->keyPad().button(kA)->width();
    r.choose(1);  // Bottom
    ASSERT_TRUE(r.form->dock().isDocked());
    EXPECT_EQ(r.rig.settings.read("Quorvane", "Options", "Dock", ""), "1");
    const double factor = r.form->dock().factor();
    EXPECT_NE(factor, 1.0);
    // A key is 375 twips wide: its pixels follow the dock's scale as zoom's would.
    EXPECT_EQ(r.form->keyPad().button(kA)->width(), static_cast<int>(std::nearbyint(375 * factor / 15)));
    const QRect docked = r.form->geometry();

    r.form->access().zoomMenu()->actions().at(1)->trigger();  // 125 %: stored, shown once undocked
    r.settle();
    EXPECT_EQ(r.form->geometry(), docked);
    EXPECT_EQ(r.rig.settings.read("Quorvane", "Options", "Zoom", ""), "125");

    r.choose(0);  // None
    EXPECT_FALSE(r.form->dock().isDocked());
    EXPECT_EQ(r.rig.settings.read("Quorvane", "Options", "Dock", ""), "0");
    EXPECT_EQ(r.form->geometry().topLeft(), floating.topLeft());
    EXPECT_EQ(r.form->clientArea()->size(), QSize(730, 346));  // the 125 % design
    EXPECT_EQ(r.form->keyPad().button(kA)->width(), static_cast<int>(std::nearbyint(keyWidth * 1.25)));
}

TEST(Dock, UndockingGivesBackTheFloatingRectangleAndKeepsTheLayoutRecords) {
    DockRig r;
    ASSERT_TRUE(r.exposed);
    r.form->setGeometry(40, 30, 600, 300);
    r.settle();
    const QRect floating = r.form->geometry();
    const std::string keys = r.rig.settings.read("Quorvane", "Keys", "key1", "");
    r.choose(2);  // Top
    EXPECT_EQ(r.form->geometry().top(), r.screen().top());
    // Keys-only and back while docked: the window stays at its edge and width.
    r.form->keysOnlyMode().toggle();
    r.settle();
    EXPECT_EQ(r.form->geometry().width(), r.screen().width());
    EXPECT_EQ(r.form->geometry().height(), r.form->keysOnlyMode().keysOnlyHeight());
    r.form->keysOnlyMode().toggle();
    r.settle();
    r.choose(0);
    EXPECT_EQ(r.form->geometry(), floating);
    EXPECT_TRUE(r.rig.windowSystem.border.back());
    EXPECT_EQ(r.rig.settings.read("Quorvane", "Keys", "key1", ""), keys);
}

}  // namespace
}  // namespace quorvane
