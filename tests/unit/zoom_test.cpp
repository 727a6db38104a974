// SPDX-License-Identifier: GPL-3.0-or-later
#include "access/zoom.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <tuple>

#include "layout/default_layout.h"
#include "platform/placed_widget.h"
#include "access/zoomed_twips.h"

namespace quorvane {
namespace {

// Checks the arithmetic that turns a layout in twips into pixels at a given dpi and zoom, and the
// placing of a window whose size changes. A screen's twips per pixel from atDpi goes through
// zoomedTwipsPerPixel, and the result feeds twipsToPixels or pixelRect. Tables pin chosen results,
// while a sweep compares the floating-point path with exactPixels, a whole-number reference that
// shares none of its code. Window placement works on plain pixel rectangles and uses no twips.
TwipsPerPixel atDpi(double dpi) { return {kTwipsPerInch / dpi, kTwipsPerInch / dpi}; }

// pixelRect's rounding (nearest, halves to even) done in whole numbers:
// pixels = twips * dpi * zoom / (1440 * 100).
std::int64_t exactPixels(std::int64_t twips, int dpi, int zoom) {
    // Negative input is mirrored because C++ division truncates toward zero and leaves a negative
    // remainder, which the half test below could not judge.
    if (twips < 0) return -exactPixels(-twips, dpi, zoom);  // halves to even is symmetric
    // The product needs 64 bits: 200000 twips at 144 dpi and 150 % already give 4,320,000,000.
    const std::int64_t numerator = twips * dpi * zoom;
    const std::int64_t denominator = 1440 * 100;
    std::int64_t quotient = numerator / denominator;
    const std::int64_t twiceRemainder = 2 * (numerator % denominator);
    // An exact half goes to the even neighbour. At 96 dpi and 150 %, 4155 twips leave quotient 415
    // and remainder 72000; doubled, that equals the denominator, and 415 is odd, so the result is
    // 416. At 125 %, 1710 twips are 142.5 and stay at 142.
    if (twiceRemainder > denominator || (twiceRemainder == denominator && quotient % 2 != 0)) ++quotient;
    return quotient;
}

// A 96 dpi screen has 1440 / 96 = 15 twips per pixel; 125 % makes that 15 / 1.25 = 12, so the same
// twips cover more pixels. A zoom that is not offered, such as 175, is not applied and leaves the
// screen's own 15, just as 0 does.
TEST(Zoom, DividesTheScreensTwipsPerPixelByTheZoomFactor) {
    struct Case {
        double dpi;
        int zoom;
        double twipsPerPixel;
    };
    for (const auto& [dpi, zoom, expected] : {
             Case{96, 100, 15}, Case{96, 125, 12}, Case{96, 150, 10}, Case{96, 200, 7.5}, Case{144, 100, 10},
             Case{144, 125, 8}, Case{144, 150, 20.0 / 3}, Case{144, 200, 5}, Case{96, 175, 15},
             Case{96, 0, 15},  // not a choice: 100 %
         }) {
        const TwipsPerPixel tpp = zoomedTwipsPerPixel(atDpi(dpi), zoom);
        EXPECT_DOUBLE_EQ(tpp.x, expected) << dpi << " dpi, " << zoom << " %";
        EXPECT_DOUBLE_EQ(tpp.y, expected) << dpi << " dpi, " << zoom << " %";
    }
}

TEST(Zoom, PixelRectsOfKeysAtEveryZoomAndDpi) {
    const DefaultKeyGeometry& a = *defaultGeometryOf(0);
    // The key A rows below repeat these numbers, so the test stops here if the default geometry
    // changes, before they could fail one by one.
    ASSERT_EQ(std::tuple(a.left, a.top, a.width, a.height), std::tuple(960.f, 1560.f, 375.f, 375.f));
    struct Case {
        double dpi;
        int zoom;
        double left, top, width, height;
        QRect pixels;
    };
    // Edges are rounded, not sizes: a width is the rounded right edge minus the rounded left edge,
    // so keys that share an edge in twips share it in pixels too. The same key can therefore
    // differ by a pixel from place to place. At 96 dpi and 125 %, 555 twips are 46 pixels wide at
    // the origin, but from 1455 the edges 121.25 and 167.5 become 121 and 168, which makes 47.
    for (const auto& c : {
             // Key A where Set Defaults puts it.
             Case{96, 100, 960, 1560, 375, 375, QRect(64, 104, 25, 25)},
             Case{96, 125, 960, 1560, 375, 375, QRect(80, 130, 31, 31)},  // right 111.25, bottom 161.25
             Case{96, 150, 960, 1560, 375, 375, QRect(96, 156, 38, 38)},  // 133.5 -> 134, 193.5 -> 194
             Case{96, 200, 960, 1560, 375, 375, QRect(128, 208, 50, 50)},
             Case{144, 100, 960, 1560, 375, 375, QRect(96, 156, 38, 38)},
             Case{144, 125, 960, 1560, 375, 375, QRect(120, 195, 47, 47)},  // 166.875, 241.875
             Case{144, 150, 960, 1560, 375, 375, QRect(144, 234, 56, 56)},  // 200.25, 290.25
             Case{144, 200, 960, 1560, 375, 375, QRect(192, 312, 75, 75)},
             // A key of 555 x 495 twips at the origin and at a place where edges fall on halves.
             Case{96, 100, 0, 0, 555, 495, QRect(0, 0, 37, 33)},
             Case{96, 125, 0, 0, 555, 495, QRect(0, 0, 46, 41)},  // 46.25, 41.25
             Case{96, 150, 0, 0, 555, 495, QRect(0, 0, 56, 50)},  // 55.5 -> 56, 49.5 -> 50
             Case{96, 200, 0, 0, 555, 495, QRect(0, 0, 74, 66)},
             Case{144, 100, 0, 0, 555, 495, QRect(0, 0, 56, 50)},  // 55.5, 49.5
             Case{144, 125, 0, 0, 555, 495, QRect(0, 0, 69, 62)},  // 69.375, 61.875
             Case{144, 150, 0, 0, 555, 495, QRect(0, 0, 83, 74)},  // 83.25, 74.25
             Case{144, 200, 0, 0, 555, 495, QRect(0, 0, 111, 99)},
             Case{96, 125, 1455, 1710, 555, 495, QRect(121, 142, 47, 42)},   // top 142.5 -> 142, right 167.5 -> 168
             Case{96, 150, 1455, 1710, 555, 495, QRect(146, 171, 55, 49)},   // left 145.5 -> 146, bottom 220.5 -> 220
             Case{144, 125, 1455, 1710, 555, 495, QRect(182, 214, 69, 62)},  // 181.875, 213.75, 251.25, 275.625
             Case{144, 150, 1455, 1710, 555, 495, QRect(218, 256, 84, 75)},  // top 256.5 -> 256, right 301.5 -> 302
         }) {
        SCOPED_TRACE(::testing::Message() << c.dpi << " dpi, " << c.zoom << " %, at " << c.left << "," << c.top);
        EXPECT_EQ(pixelRect(zoomedTwipsPerPixel(atDpi(c.dpi), c.zoom), c.left, c.top, c.width, c.height), c.pixels);
    }
}

TEST(Zoom, EveryWholeTwipRoundsAsExactArithmeticWould) {
    // Floating division must not turn an exact half into a hair below it
    // (at 144 dpi and 150 % the twips per pixel is 6.666...).
    for (const int dpi : {96, 144}) {
        for (const int zoom : kZoomChoices) {
            const double tpp = zoomedTwipsPerPixel(kTwipsPerInch / dpi, zoom);
            // The range starts below zero so that positions left of or above the origin are
            // covered too.
            for (std::int64_t twips = -20000; twips <= 200000; ++twips) {
                const auto pixels = twipsToPixels(static_cast<double>(twips), tpp);
                if (pixels != exactPixels(twips, dpi, zoom)) {
                    ADD_FAILURE() << twips << " twips at " << dpi << " dpi, " << zoom << " %: " << pixels;
                    // Leaves only the twips loop: one mismatch is reported for a dpi and zoom, and
                    // the next zoom is still tested.
                    break;
                }
            }
        }
    }
}

TEST(Zoom, TheKeyboardWindowsClientAreaAt96DpiAnd150PercentIs876By416) {
    // The client area as the keyboard window designs it, below the menu bar.
    constexpr double kClientWidth = 8760;
    constexpr double kClientHeight = 4155;
    const TwipsPerPixel tpp = zoomedTwipsPerPixel(atDpi(96), 150);
    EXPECT_EQ(twipsToPixels(kClientWidth, tpp.x), 876);
    EXPECT_EQ(twipsToPixels(kClientHeight, tpp.y), 416);  // 415.5, halves to even
    // From the origin, the rectangle's size is just its rounded far edges, so it has to agree with
    // the two single conversions above.
    EXPECT_EQ(pixelRect(tpp, 0, 0, kClientWidth, kClientHeight).size(), QSize(876, 416));
}

// Only the new size counts for the fit. The window moves just as far as needed: at left 600 and
// 900 wide it would end at 1500, so left becomes 1280 - 900 = 380. If it is larger than the
// screen, the top left corner wins: 1280 - 1500 would be -220, but left stays at 0 and the window
// runs over the right edge.
TEST(Zoom, AResizedWindowKeepsItsTopLeftAndStaysOnTheScreen) {
    const ScreenRect screen{0, 0, 1280, 800};
    struct Case {
        const char* name;
        ScreenRect frame;
        int width, height;
        ScreenRect screen;
        ScreenRect placed;
    };
    for (const auto& c : {
             Case{"fits: stays", {100, 50, 600, 300}, 900, 450, screen, {100, 50, 900, 450}},
             Case{"shrinks: stays", {500, 400, 900, 450}, 600, 300, screen, {500, 400, 600, 300}},
             Case{"past the right edge", {600, 50, 600, 300}, 900, 450, screen, {380, 50, 900, 450}},
             Case{"past the bottom", {100, 500, 600, 300}, 900, 450, screen, {100, 350, 900, 450}},
             Case{"larger than the screen", {100, 100, 600, 300}, 1500, 900, screen, {0, 0, 1500, 900}},
             Case{"second screen to the right",
                  {1500, 10, 600, 300},
                  900,
                  450,
                  {1280, 0, 1024, 768},
                  {1280 + 1024 - 900, 10, 900, 450}},
             Case{"already off the left", {-50, 20, 600, 300}, 900, 450, screen, {0, 20, 900, 450}},
         }) {
        // The limits are those of the screen passed in, including its offset: on the second screen
        // the right edge is 2304, which gives left 1404.
        EXPECT_EQ(resizedOnScreen(c.frame, c.width, c.height, c.screen), c.placed) << c.name;
    }
}

}  // namespace
}  // namespace quorvane
