// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/beside_placement.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

// Checks where a window opened from the keyboard lands: above or below it where the height fits,
// otherwise at a side, centred on the keyboard along the other axis and kept on the screen.
TEST(BesidePlacement, AWindowOpenedFromTheKeyboardLeavesAsMuchOfItFreeAsTheScreenAllows) {
    const ScreenRect screen{0, 0, 1280, 800};
    const struct {
        const char* name;
        ScreenRect keyboard;
        int width;
        int height;
        ScreenRect expected;
    } cases[] = {
        {"room above: centred over it", {340, 500, 600, 300}, 400, 300, {440, 200, 400, 300}},
        {"keyboard at the top: below it", {340, 0, 600, 300}, 400, 300, {440, 300, 400, 300}},
        {"tall window, room at the right", {0, 240, 580, 320}, 600, 700, {580, 50, 600, 700}},
        {"tall window, room at the left", {700, 240, 580, 320}, 600, 700, {100, 50, 600, 700}},
        {"centred keyboard, no room anywhere: the side covering least",
         {349, 240, 584, 320},
         640,
         520,
         {0, 140, 640, 520}},
        {"kept on screen at the edge", {1000, 600, 280, 200}, 400, 300, {880, 300, 400, 300}},
        {"larger than the screen: its corner on it", {340, 500, 600, 300}, 1500, 900, {0, 0, 1500, 900}},
    };
    // In the case with no room anywhere the keyboard spans 349 to 933. At the left edge the 640
    // wide window covers 291 of that, at the right edge 293, so left wins. At the screen's edge,
    // centring gives x = 940, which is pulled back to 1280 - 400 = 880.
    for (const auto& c : cases) EXPECT_EQ(besideKeyboard(c.keyboard, screen, c.width, c.height), c.expected) << c.name;
}

TEST(BesidePlacement, AScreenNotAtTheOriginCounts) {
    // Above the keyboard only 100 is free, so the window goes below, at y = 100 + 300, with x =
    // 1700 - 200.
    EXPECT_EQ(besideKeyboard({1400, 100, 600, 300}, {1280, 0, 1920, 1080}, 400, 300),
              (ScreenRect{1500, 400, 400, 300}));
}

}  // namespace
}  // namespace quorvane
