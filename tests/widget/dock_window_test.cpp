// SPDX-License-Identifier: GPL-3.0-or-later
// Options → Dock in the real keyboard window on Qt's offscreen screen: the
// docked window spans the screen at its edge with its keys scaled to fit,
// zoom waits while docked, and undocking gives back the floating place and
// size; the stored layouts do not change. Held below half the screen's
// height, the keys sit in the middle of the band (DockScreen: ctest runs
// those once more on other screen sizes).
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

#include "doubles.h"
#include "fixed_predictor.h"
#include "keyboard/key_button.h"
#include "keyboard/key_table.h"
#include "placement/dock_controller.h"
#include "suggestions/suggestion_strip.h"
#include "suggestions/word_suggestions.h"
#include "window/keys_only_mode.h"
#include "access/access_controller.h"

namespace quorvane {
namespace {

using testing::Rig;
constexpr KeyIndex kA = 0;

struct DockRig {
    // `suggestions`: Word Suggestions on, from a fixed stand-in engine.
    explicit DockRig(const char* stored = nullptr, bool suggestions = false) {
        if (stored) rig.settings.write("Quorvane", "Options", "Dock", stored);
        if (suggestions) rig.settings.write("Quorvane", "Options", "WordSuggestions", "1");
        form = std::make_unique<KeyboardWindow>(rig.services());
        form->wordSuggestions().setPredictorLoader([](const PredictorOptions&) {
            return PredictorLoad{std::make_unique<testing::FixedPredictor>(std::vector<std::string>{"the"}), {}, {}};
        });
        form->wordSuggestions().setSpellCheckerLoader([] { return std::unique_ptr<SpellChecker>(); });
        form->wordSuggestions().setActiveWindowProbe([] { return std::uint64_t{0}; });
        form->load();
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

// Every shown key's rectangle in the window's pixels, together.
QRect keysBox(KeyboardWindow& form) {
    QRect box;
    for (const KeyInfo& key : everyKey()) {
        const PlacedWidget* control = form.keyPad().control(key.index);
        if (!control || !control->isVisible()) continue;
        const QWidget* widget = control->widget();
        box |= QRect(widget->mapTo(&form, QPoint(0, 0)), widget->size());
    }
    return box;
}

// What the screen leaves beside the keys, left and right, docked at the bottom,
// in the full look and keys-only; a click where a key now shows types it.
TEST(DockScreen, KeysNarrowerThanTheBandSitInItsMiddleAndTypeThere) {
    for (const bool keysOnly : {false, true}) {
        DockRig r("1");
        ASSERT_TRUE(r.exposed);
        if (keysOnly) {
            QTest::mouseClick(r.form->keysOnlyMode().button(), Qt::LeftButton);
            r.settle();
            ASSERT_TRUE(r.form->keysOnlyMode().isActive());
        }
        const char* look = keysOnly ? "keys-only" : "full";
        // The screen ctest asked for, so that a configuration Qt ignored does not pass unnoticed.
        const QByteArray asked = qgetenv("QUORVANE_TEST_SCREEN");
        if (!asked.isEmpty()) {
            ASSERT_EQ(QStringLiteral("%1x%2").arg(r.screen().width()).arg(r.screen().height()), QString(asked));
        }
        const QRect window = r.form->geometry();
        ASSERT_EQ(window.width(), r.screen().width()) << look;
        const QRect keys = keysBox(*r.form);
        const QPoint area = r.form->clientArea()->mapTo(r.form.get(), QPoint(0, 0));
        if (keys.width() < window.width() - 2) {
            // Centred to a pixel: the gaps either side differ by at most two.
            const int leftGap = keys.left();
            const int rightGap = window.width() - 1 - keys.right();
            EXPECT_LE(std::abs(leftGap - rightGap), 2) << look << ": " << leftGap << " left, " << rightGap << " right";
            EXPECT_EQ(area.x(), r.form->dock().inset()) << look;
        } else {
            // A screen narrower than the keyboard at its smallest: its left end shows.
            EXPECT_EQ(area.x(), 0) << look;
        }
        if (keysOnly) {
            // The outline follows the keys: every key inside, nothing beside them.
            const QRegion& shape = r.rig.windowSystem.shape;
            ASSERT_TRUE(r.rig.windowSystem.shaped);
            for (const KeyInfo& key : everyKey()) {
                const QWidget* widget = r.form->keyPad().button(key.index);
                const QRect onWindow(widget->mapTo(r.form.get(), QPoint(0, 0)), widget->size());
                EXPECT_TRUE(shape.contains(onWindow.adjusted(0, 0, 0, -1))) << key.index;
            }
            // The outline rounds its own twips to pixels (in single precision): a pixel apart at most.
            EXPECT_NEAR(shape.boundingRect().left(), keys.left(), 1);
            EXPECT_NEAR(shape.boundingRect().right(), keys.right(), 1);
        }
        // A pointer click at the middle of A, where the window now shows it.
        KeyButton* a = r.form->keyPad().button(kA);
        const QPoint at = a->mapTo(r.form.get(), a->rect().center());
        if (at.x() >= window.width()) continue;  // beyond a screen narrower than the keyboard
        r.rig.sender.sent.clear();
        QTest::mouseClick(r.form->windowHandle(), Qt::LeftButton, {}, at);
        EXPECT_EQ(r.rig.sender.sent, std::vector<std::string>{"{a}"}) << look;
    }
}

// The strip scales with the keys: counted in, the window stays within half
// the screen's height, and the strip stands over the keys wherever they sit.
TEST(DockScreen, TheSuggestionStripCountsTowardsHalfTheScreenAndMovesWithTheKeys) {
    for (const bool keysOnly : {false, true}) {
        DockRig r("1", true);
        ASSERT_TRUE(r.exposed);
        ASSERT_TRUE(r.form->wordSuggestions().isOn());
        if (keysOnly) {
            QTest::mouseClick(r.form->keysOnlyMode().button(), Qt::LeftButton);
            r.settle();
        }
        const char* look = keysOnly ? "keys-only" : "full";
        // Whole pixels of each part round on their own: a pixel or two over at most.
        if (r.form->dock().factor() > kSmallestDockFactor) {
            EXPECT_LE(r.form->height(), r.screen().height() / 2 + 2) << look;
        }
        const QWidget* first = r.form->wordSuggestions().strip().button(0);
        EXPECT_EQ(first->mapTo(r.form.get(), QPoint(0, 0)).x(),
                  r.form->clientArea()->mapTo(r.form.get(), QPoint(0, 0)).x())
            << look;
        EXPECT_EQ(r.form->clientArea()->mapTo(r.form.get(), QPoint(0, 0)).x(), r.form->dock().inset()) << look;
    }
}

TEST(DockScreen, UndockingTakesTheKeysBackToTheWindowsLeftEdge) {
    DockRig r("2");
    ASSERT_TRUE(r.exposed);
    ASSERT_TRUE(r.form->dock().isDocked());
    r.choose(0);  // None
    EXPECT_EQ(r.form->clientArea()->mapTo(r.form.get(), QPoint(0, 0)).x(), 0);
    EXPECT_EQ(r.form->dock().inset(), 0);
}

}  // namespace
}  // namespace quorvane
