// SPDX-License-Identifier: GPL-3.0-or-later
#include "placement/dock_geometry.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "placement/dock_option.h"

namespace quorvane {
namespace {

// The keyboard as built: 8760 x 4155 twips below a 20-pixel menu bar.
constexpr DockDesign kBuilt{8760, 4155, 20};
// Lower than the full keyboard by 310 twips and without the fixed 20 pixels, so it can grow larger
// when half the screen's height is the limit.
constexpr DockDesign kKeysOnly{8760, 3845, 0};

// The factor is the smaller of two fits, with kSmallestDockFactor as the floor. On 1024x768 at 15
// twips per pixel, the width allows 1024 * 15 / 8760, about 1.75, but half the height allows (384
// - 20) * 15 / 4155, about 1.31, so the height decides. The menu bar's pixels come off before the
// division because they do not scale with the keys.
TEST(DockGeometry, FitsTheWidthUnlessTheHeightWouldPassHalfTheScreen) {
    struct Case {
        ScreenRect screen;
        DockDesign design;
        double twipsPerPixel;
        double factor;
        const char* why;
    };
    const Case cases[] = {
        {{0, 0, 800, 1280}, kBuilt, 15, 800 * 15 / 8760.0, "portrait: the width decides"},
        {{0, 0, 1024, 768}, kBuilt, 15, (384 - 20) * 15 / 4155.0, "4:3: half the height decides"},
        {{0, 0, 1920, 1080}, kBuilt, 15, (540 - 20) * 15 / 4155.0, "16:9: half the height decides"},
        {{0, 0, 3000, 4000}, kKeysOnly, 15, 3000 * 15 / 8760.0, "keys-only, tall screen"},
        {{1920, 0, 1280, 1024}, kBuilt, 12, (512 - 20) * 12 / 4155.0, "120 dpi, second screen"},
        {{0, 0, 320, 240}, kBuilt, 15, kSmallestDockFactor, "tiny screen: never below half size"},
        {{0, 0, 200, 2000}, kBuilt, 15, kSmallestDockFactor, "narrower than the smallest keyboard"},
        {{0, 0, 0, 0}, kBuilt, 15, 1.0, "no screen: as designed"},
        {{0, 0, 1024, 768}, DockDesign{0, 0, 0}, 15, 1.0, "no design: as designed"},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(dockFactor(c.screen, c.design, c.twipsPerPixel, c.twipsPerPixel), c.factor, 1e-9) << c.why;
}

// The inset is half of what the keys leave free, rounded down. On 1280x800 the factor is 380 * 15
// / 4155, about 1.372, which makes the keys 801 pixels wide and leaves 479, so the inset is 239.
// Keys wider than the screen give 0, not a negative inset.
TEST(DockGeometry, KeysNarrowerThanTheBandSitInItsMiddle) {
    struct Case {
        ScreenRect screen;
        DockDesign design;
        double twipsPerPixel;
        int inset;
        const char* why;
    };
    // The keys' area is 8760 twips at the dock's scale, rounded to whole pixels.
    const Case cases[] = {
        {{0, 0, 1280, 800}, kBuilt, 15, (1280 - 801) / 2, "capped by half the height: 801 px of keys"},
        {{0, 0, 1920, 1080}, kBuilt, 15, (1920 - 1096) / 2, "16:9, capped: 1096 px of keys"},
        {{0, 0, 1280, 800}, kKeysOnly, 15, (1280 - 911) / 2, "keys-only is lower, so wider: 911 px"},
        {{1920, 0, 1280, 1024}, kBuilt, 12, (1280 - 1037) / 2, "120 dpi, second screen: from the band's edge"},
        {{0, 0, 800, 1280}, kBuilt, 15, 0, "portrait: the keys fill the width exactly"},
        {{0, 0, 320, 240}, kBuilt, 15, (320 - 292) / 2, "half size, still narrower than the screen"},
        {{0, 0, 200, 2000}, kBuilt, 15, 0, "narrower than the smallest keyboard: from the left edge"},
        {{0, 0, 0, 0}, kBuilt, 15, 0, "no screen"},
        {{0, 0, 1024, 768}, DockDesign{0, 0, 0}, 15, 0, "no design"},
    };
    for (const Case& c : cases) {
        // The factor comes from dockFactor and not from the table, so a wrong scale shows up here
        // as a wrong inset.
        const double factor = dockFactor(c.screen, c.design, c.twipsPerPixel, c.twipsPerPixel);
        EXPECT_EQ(dockInset(c.screen.width, c.design, factor, c.twipsPerPixel), c.inset) << c.why;
    }
    // Odd values from a broken screen description give no inset rather than nonsense.
    for (const double factor :
         {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        EXPECT_EQ(dockInset(1280, kBuilt, factor, 15), 0) << factor;
}

TEST(DockGeometry, PlacesTheWindowAtTheEdgeAndReservesItsHeight) {
    // Positions in the strut array, in the order of the window manager hint for partial struts:
    // the reserved depth at an edge, and the first and last column it applies to.
    enum { Top = 2, Bottom = 3, TopStartX = 8, TopEndX = 9, BottomStartX = 10, BottomEndX = 11 };
    struct Case {
        ScreenRect screen;
        ScreenRect desktop;
        DockEdge edge;
        int height;
        ScreenRect window;
        StrutValues strut;
        const char* why;
    };
    const ScreenRect single{0, 0, 1024, 768};
    // Builds an expected strut that is zero except for one edge. The end column goes right after
    // the start and is inclusive, so a screen 1024 wide starting at 0 ends at 1023.
    auto strut = [](int index, long value, int startIndex, long start, long end) {
        StrutValues values{};
        values[index] = value;
        values[startIndex] = start;
        values[startIndex + 1] = end;
        return values;
    };
    // The window is placed on its own screen, but the strut counts from the edge of the whole
    // desktop. For the shorter left-hand screen the window's top is 468 and the desktop ends at
    // 1024, so 556 is reserved for a window of 300. For the lower of two stacked screens it is 768
    // + 300 = 1068. A keyboard taller than its screen is cut to the screen's height, 200 in that
    // case, and reserves no more than that.
    const Case cases[] = {
        {single,
         single,
         DockEdge::Bottom,
         300,
         {0, 468, 1024, 300},
         strut(Bottom, 300, BottomStartX, 0, 1023),
         "bottom of the only screen"},
        {single,
         single,
         DockEdge::Top,
         300,
         {0, 0, 1024, 300},
         strut(Top, 300, TopStartX, 0, 1023),
         "top of the only screen"},
        {{1024, 0, 1024, 768},
         {0, 0, 2048, 768},
         DockEdge::Bottom,
         300,
         {1024, 468, 1024, 300},
         strut(Bottom, 300, BottomStartX, 1024, 2047),
         "right-hand screen: only its columns"},
        {{1024, 0, 1280, 1024},
         {0, 0, 2304, 1024},
         DockEdge::Bottom,
         300,
         {1024, 724, 1280, 300},
         strut(Bottom, 300, BottomStartX, 1024, 2303),
         "taller right-hand screen"},
        {{0, 0, 1024, 768},
         {0, 0, 2304, 1024},
         DockEdge::Bottom,
         300,
         {0, 468, 1024, 300},
         strut(Bottom, 556, BottomStartX, 0, 1023),
         "shorter left-hand screen: from the desktop's bottom"},
        {{0, 768, 1024, 768},
         {0, 0, 1024, 1536},
         DockEdge::Top,
         300,
         {0, 768, 1024, 300},
         strut(Top, 1068, TopStartX, 0, 1023),
         "lower of two stacked screens"},
        {{0, 0, 1024, 200},
         {0, 0, 1024, 200},
         DockEdge::Bottom,
         300,
         {0, 0, 1024, 200},
         strut(Bottom, 200, BottomStartX, 0, 1023),
         "screen lower than the keyboard: kept on it"},
        {single, single, DockEdge::None, 300, {0, 0, 1024, 300}, StrutValues{}, "not docked: nothing reserved"},
    };
    for (const Case& c : cases) {
        const DockPlacement placed = dockPlacement(c.screen, c.desktop, c.edge, c.height);
        EXPECT_EQ(placed.window, c.window) << c.why;
        EXPECT_EQ(placed.strut, c.strut) << c.why;
    }
}

TEST(DockOption, ReadsOnlyTheThreeStoredChoices) {
    struct Case {
        const char* stored;
        DockEdge edge;
    };
    // The whole text must be one of the choices once the spaces around it are dropped: " 2 " is
    // read as Top, while "12" and "1.0" fall back to None even though they begin with a valid
    // digit.
    for (const auto& [stored, edge] :
         {Case{"0", DockEdge::None}, Case{"1", DockEdge::Bottom}, Case{"2", DockEdge::Top}, Case{" 2 ", DockEdge::Top},
          Case{"", DockEdge::None}, Case{"3", DockEdge::None}, Case{"-1", DockEdge::None}, Case{"1.0", DockEdge::None},
          Case{"Bottom", DockEdge::None}, Case{"12", DockEdge::None}})
        EXPECT_EQ(readDockEdge(stored), edge) << '"' << stored << '"';
    // Writing a choice and reading it back must give the same edge, so a new entry in kDockChoices
    // needs both functions to know it.
    for (const DockChoice& choice : kDockChoices) EXPECT_EQ(readDockEdge(dockEdgeText(choice.edge)), choice.edge);
}

}  // namespace
}  // namespace quorvane
