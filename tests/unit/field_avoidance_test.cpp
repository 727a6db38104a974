// SPDX-License-Identifier: GPL-3.0-or-later
#include "placement/field_avoidance.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvane {
namespace {

// Runs placeAwayFromField over a table of keyboard, field and screen rectangles and compares the
// result with the expected corner. An empty expected value means the keyboard stays where it is,
// either because it does not cover the field or because no useful move exists. Each row becomes a
// separate test named after its first member. Besides the exact corner, the test checks that a
// moved keyboard lies wholly on the screen.
struct Case {
    const char* name;
    ScreenRect keyboard;
    ScreenRect field;
    ScreenRect screen;
    std::optional<PixelPoint> expected;
};

constexpr ScreenRect kScreen{0, 0, 1024, 768};

// A field from 600 to 630 sends a keyboard 250 high up to 600 - 250 = 350, since below it would
// end at 880, past 768. When both sides fit, the shorter move wins: from 300, going down to 390 is
// 90 pixels and going up to 110 is 190. Sideways, 700 becomes 1024 - 600 = 424.
const Case kCases[] = {
    // Keyboard 600x250 at the bottom of a 1024x768 screen.
    {"FieldElsewhereStays", {200, 500, 600, 250}, {100, 100, 300, 30}, kScreen, std::nullopt},
    {"FieldUnderneathGoesAbove", {200, 500, 600, 250}, {300, 600, 300, 30}, kScreen, PixelPoint{200, 350}},
    {"FieldNearTopGoesBelow", {200, 0, 600, 250}, {300, 100, 300, 30}, kScreen, PixelPoint{200, 130}},
    {"BothSidesFitNearerWins", {200, 300, 600, 250}, {300, 360, 300, 30}, kScreen, PixelPoint{200, 390}},
    {"KeptOnScreenSideways", {700, 500, 600, 250}, {750, 600, 100, 30}, kScreen, PixelPoint{424, 350}},
    {"NoRoomEitherSideTakesTheLarger", {200, 400, 600, 250}, {0, 200, 1024, 400}, kScreen, PixelPoint{200, 0}},
    {"FieldLargerThanScreen", {200, 500, 600, 250}, {-100, -100, 3000, 3000}, kScreen, std::nullopt},
    {"FieldOffScreenIsIgnored", {200, 500, 600, 250}, {2000, 600, 100, 30}, kScreen, std::nullopt},
    {"EmptyFieldIsIgnored", {200, 500, 600, 250}, {300, 600, 0, 0}, kScreen, std::nullopt},
    {"KeyboardLargerThanScreen", {0, 0, 1200, 900}, {10, 10, 100, 30}, kScreen, std::nullopt},
    {"SecondScreenToTheRight",
     {1200, 500, 600, 250},
     {1300, 600, 200, 30},
     {1024, 0, 1280, 1024},
     PixelPoint{1200, 630}},
    {"NoScreen", {200, 500, 600, 250}, {300, 600, 300, 30}, {0, 0, 0, 0}, std::nullopt},
};

class FieldAvoidanceTable : public ::testing::TestWithParam<Case> {};

TEST_P(FieldAvoidanceTable, MovesOnlyWhenCoveringAndStaysOnScreen) {
    const Case& c = GetParam();
    const auto placed = placeAwayFromField(c.keyboard, c.field, c.screen);
    EXPECT_EQ(placed, c.expected);
    // A keyboard larger than the screen could not meet all four bounds, so they are checked only
    // when it fits.
    if (placed && c.keyboard.width <= c.screen.width && c.keyboard.height <= c.screen.height) {
        const ScreenRect moved{placed->x, placed->y, c.keyboard.width, c.keyboard.height};
        EXPECT_GE(moved.x, c.screen.x);
        EXPECT_GE(moved.y, c.screen.y);
        EXPECT_LE(moved.right(), c.screen.right());
        EXPECT_LE(moved.bottom(), c.screen.bottom());
    }
}

// The test framework needs these names to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Rectangles, FieldAvoidanceTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvane
