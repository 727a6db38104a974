// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/keys_only_shape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace quorvane {
namespace {

// Checks how a list of key controls becomes a list of pixel rectangles, combined by exclusive-or,
// and how points are tested against that list. Twips are divided by a scale, shifted by offsets
// and rounded; with the default offsets a 10 by 10 pixel key at (0, 0) comes out as (3, 42)-(13,
// 51). Small hand-worked cases compare the rectangles exactly, while fractional and crowded
// keyboards are checked pixel by pixel. The tests share helpers that place keys at this scale, and
// keep no state between them.
constexpr float kTwipsPerPixel = 15.0f;

// A visible key given in whole pixels at the usual 15 twips a pixel.
ShapeControl keyAtPixels(float left, float top, float width, float height) {
    // Whole multiples of 15 this small are exact in a float, so dividing by the same scale gives
    // back whole pixels and rounding plays no part.
    return {left * kTwipsPerPixel, top * kTwipsPerPixel, width * kTwipsPerPixel, height * kTwipsPerPixel, true};
}

std::vector<PixelRect> shapeOf(const std::vector<ShapeControl>& controls) {
    // No offsets are passed, so expected numbers include the defaults: 3 to the right, 42 down for
    // a top edge and 41 down for a bottom edge.
    return computeKeysOnlyShape(controls, kTwipsPerPixel, kTwipsPerPixel);
}

std::string describe(const std::vector<PixelRect>& shape) {
    std::string text;
    for (const PixelRect& r : shape) {
        text += "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
                std::to_string(r.bottom) + ") ";
    }
    return text;
}

// The expected rectangles stand in the order they must be returned, top band first and left to
// right within a band, since the lists are compared element by element.
struct ShapeCase {
    const char* name;
    std::vector<ShapeControl> controls;
    std::vector<PixelRect> expected;
};

TEST(KeysOnlyShape, CombinesKeysByExclusiveOr) {
    const ShapeControl hidden{960.0f, 1560.0f, 375.0f, 375.0f, false};
    const ShapeControl zeroWidth{960.0f, 1560.0f, 0.0f, 375.0f, true};
    // Marked visible but without position or size; the missing measures must keep it out of the
    // shape.
    const ShapeControl menuItem{std::nullopt, std::nullopt, std::nullopt, std::nullopt, true};
    const ShapeCase cases[] = {
        {"nothing", {}, {}},
        // 960/15 = 64, 1560/15 = 104, 375/15 = 25; the bottom gives up a row.
        {"one key", {{960.0f, 1560.0f, 375.0f, 375.0f, true}}, {{67, 146, 92, 170}}},
        {"hidden key", {hidden}, {}},
        {"zero-width control", {zeroWidth}, {}},
        {"menu item", {menuItem}, {}},
        {"only the visible key counts", {hidden, zeroWidth, menuItem, keyAtPixels(0, 0, 10, 10)}, {{3, 42, 13, 51}}},
        {"two keys apart",
         {keyAtPixels(0, 0, 10, 10), keyAtPixels(20, 0, 10, 10)},
         {{3, 42, 13, 51}, {23, 42, 33, 51}}},
        {"overlap leaves a hole",
         {keyAtPixels(0, 0, 20, 20), keyAtPixels(10, 10, 20, 20)},
         {{3, 42, 23, 52}, {3, 52, 13, 61}, {23, 52, 33, 61}, {13, 61, 33, 71}}},
        // Coverage 1,2,3,2,1 from left to right: odd counts stay.
        {"three-way overlap keeps odd counts",
         {keyAtPixels(0, 0, 30, 10), keyAtPixels(10, 0, 30, 10), keyAtPixels(20, 0, 30, 10)},
         {{3, 42, 13, 51}, {23, 42, 33, 51}, {43, 42, 53, 51}}},
        {"same key twice cancels", {keyAtPixels(0, 0, 10, 10), keyAtPixels(0, 0, 10, 10)}, {}},
        {"key inside a key is a hole",
         {keyAtPixels(0, 0, 30, 30), keyAtPixels(10, 10, 10, 10)},
         {{3, 42, 33, 52}, {3, 52, 13, 61}, {23, 52, 33, 61}, {3, 61, 33, 71}}},
        // Keys of one row sharing an edge still read as one band.
        {"touching keys merge", {keyAtPixels(0, 0, 10, 10), keyAtPixels(10, 0, 10, 10)}, {{3, 42, 23, 51}}},
    };
    for (const auto& c : cases) {
        const auto shape = shapeOf(c.controls);
        EXPECT_EQ(shape, c.expected) << c.name << ": got " << describe(shape);
    }
}

TEST(KeysOnlyShape, OverlapIsOutsideAndTheRestInside) {
    const auto shape = shapeOf({keyAtPixels(0, 0, 20, 20), keyAtPixels(10, 10, 20, 20)});
    struct Point {
        int x, y;
        bool inside;
    };
    // Right and bottom edges are exclusive: the keys cover (3,42)-(23,61) and (13,52)-(33,71), so
    // column 32 is in and column 33 is out. Pixel (22, 60) lies under both keys and is a hole; one
    // row lower the first key has ended, so (22, 61) is inside again.
    const Point points[] = {
        {3, 42, true},   {22, 51, true},   // first key only
        {32, 69, true},  {24, 62, true},   // second key only
        {13, 52, false}, {22, 60, false},  // the overlap
        {2, 42, false},  {3, 41, false},   // beyond the corner
        {33, 69, false}, {32, 71, false},  // beyond right and bottom
        {32, 70, true},  {22, 61, true},   // last rows of each key
    };
    for (const auto& p : points) EXPECT_EQ(shapeContains(shape, p.x, p.y), p.inside) << p.x << "," << p.y;
}

struct RoundingCase {
    float leftTwips, widthTwips, twipsPerPixel;
    ShapeOffsets offsets;
    int left, right;
};

// The two edges are rounded separately, so equal widths can differ in pixels: 1 twip at 8.5 gives
// 8 to 10, but at 7.5 it gives 8 to 8. The offset goes in before rounding: 7.5 + 3 = 10.5 becomes
// 10, where rounding first would give 11.
TEST(KeysOnlyShape, HalfPixelsRoundToTheEvenNeighbour) {
    const ShapeOffsets none{0, 0, 0};
    const RoundingCase cases[] = {
        {7.5f, 1.0f, 1.0f, none, 8, 8},      // 7.5 -> 8, 8.5 -> 8
        {8.5f, 1.0f, 1.0f, none, 8, 10},     // 8.5 -> 8, 9.5 -> 10
        {0.5f, 2.0f, 1.0f, none, 0, 2},      // 0.5 -> 0, 2.5 -> 2
        {-1.5f, 1.0f, 1.0f, none, -2, 0},    // -1.5 -> -2, -0.5 -> 0
        {7.4f, 1.2f, 1.0f, none, 7, 9},      // 8.6 -> 9
        {112.5f, 15.0f, 15.0f, {}, 10, 12},  // 7.5 + 3 -> 10, 8.5 + 3 -> 12
        {127.5f, 15.0f, 15.0f, {}, 12, 12},  // 8.5 + 3 -> 12, 9.5 + 3 -> 12
    };
    for (const auto& c : cases) {
        const ShapeControl control{c.leftTwips, 0.0f, c.widthTwips, 100.0f, true};
        const auto rect = shapeRectOf(control, c.twipsPerPixel, c.twipsPerPixel, c.offsets);
        // A rectangle comes back even when its edges meet, as for 8 and 8.
        ASSERT_TRUE(rect) << c.leftTwips;
        EXPECT_EQ(rect->left, c.left) << c.leftTwips;
        EXPECT_EQ(rect->right, c.right) << c.leftTwips;
    }
    // The vertical edges follow the same rule with their own scale.
    const auto rect = shapeRectOf({0.0f, 37.5f, 15.0f, 15.0f, true}, 15.0f, 15.0f, {0, 0, 0});
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->top, 2);     // 2.5 -> 2
    EXPECT_EQ(rect->bottom, 4);  // 3.5 -> 4
}

// Keys at awkward twips and screens with other scales: each key's shape
// holds every pixel lying wholly within its unrounded rectangle (last row
// excepted) and nothing lying wholly outside it.
TEST(KeysOnlyShape, EachKeyCoversItsPixelsButTheLastRow) {
    struct KeyCase {
        ShapeControl control;
        float twipsPerPixelX, twipsPerPixelY;
    };
    // The first key falls on whole pixels; the others leave fractions, such as 1000 / 15 = 66.67.
    // The last has different scales across and down, so mixing them up would show.
    const KeyCase cases[] = {
        {{960.0f, 1560.0f, 375.0f, 375.0f, true}, 15.0f, 15.0f},
        {{1000.0f, 1234.0f, 377.0f, 401.0f, true}, 15.0f, 15.0f},
        {{7.0f, 3.0f, 500.0f, 260.0f, true}, 12.0f, 12.0f},
        {{1111.0f, 2222.0f, 333.0f, 444.0f, true}, 9.6f, 20.0f},
    };
    const ShapeOffsets offsets;
    for (const auto& c : cases) {
        const std::vector<ShapeControl> controls{c.control};
        const auto shape = computeKeysOnlyShape(controls, c.twipsPerPixelX, c.twipsPerPixelY);
        const double left = *c.control.left / c.twipsPerPixelX + offsets.left;
        const double right = left + *c.control.width / c.twipsPerPixelX;
        const double top = *c.control.top / c.twipsPerPixelY + offsets.top;
        const double bottom = top + *c.control.height / c.twipsPerPixelY - (offsets.top - offsets.bottom);
        for (int y = static_cast<int>(top) - 3; y <= static_cast<int>(bottom) + 3; ++y) {
            for (int x = static_cast<int>(left) - 3; x <= static_cast<int>(right) + 3; ++x) {
                // A pixel cut by an edge is in neither group and is not checked, because rounding
                // may put it on either side. With a left edge at 66.67 + 3 = 69.67, pixel 69 is
                // left open and pixel 70 must be covered.
                const bool whollyInside = x >= left && x + 1 <= right && y >= top && y + 1 <= bottom;
                const bool whollyOutside = x + 1 <= left || x >= right || y + 1 <= top || y >= bottom;
                if (whollyInside) {
                    EXPECT_TRUE(shapeContains(shape, x, y)) << x << "," << y;
                }
                if (whollyOutside) {
                    EXPECT_FALSE(shapeContains(shape, x, y)) << x << "," << y;
                }
            }
        }
    }
}

// Counts, per pixel of a fixed area, how many rectangles cover it.
class PixelCounts {
public:
    static constexpr int kWidth = 300, kHeight = 200;

    void paint(const PixelRect& rect) {
        // Clipping keeps a rectangle that reaches outside the area from writing beyond the vector;
        // one without width or height paints nothing.
        for (int y = std::max(rect.top, 0); y < std::min(rect.bottom, kHeight); ++y) {
            for (int x = std::max(rect.left, 0); x < std::min(rect.right, kWidth); ++x) ++counts_[y * kWidth + x];
        }
    }
    int at(int x, int y) const { return counts_[y * kWidth + x]; }

private:
    // Parentheses matter: braces would make a vector of these two numbers instead of 60000 zeros.
    std::vector<int> counts_ = std::vector<int>(kWidth * kHeight, 0);
};

// A keyboard's worth of overlapping keys checked pixel by pixel against a
// plain count of the key rectangles over each pixel.
TEST(KeysOnlyShape, MatchesPixelParityAndStaysDisjointAndCanonical) {
    std::vector<ShapeControl> controls;
    std::uint32_t seed = 12345;
    auto next = [&seed](int range) {
        // The generator relies on unsigned arithmetic wrapping modulo 2^32. The low 8 bits are
        // dropped because they repeat in short cycles.
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>((seed >> 8) % static_cast<std::uint32_t>(range));
    };
    // Up to about 270 by 190 pixels once placed: inside the counted area.
    for (int i = 0; i < 90; ++i) {
        // Braced values are evaluated left to right, which keeps the sequence the same across
        // compilers. Sizes start at 15 twips, one pixel, and a draw of 0 from 0 to 9 hides the
        // key.
        controls.push_back({next(3000), next(1500), 15.0f + next(900), 15.0f + next(600), next(10) > 0.0f});
    }
    const auto shape = computeKeysOnlyShape(controls, 15.0f, 15.0f);

    PixelCounts keys;
    for (const auto& control : controls) {
        if (auto rect = shapeRectOf(control, 15.0f, 15.0f)) keys.paint(*rect);
    }
    PixelCounts result;
    for (const PixelRect& rect : shape) {
        // An empty rectangle would paint nothing and slip past the pixel count, so it is ruled out
        // here.
        EXPECT_LT(rect.left, rect.right);
        EXPECT_LT(rect.top, rect.bottom);
        result.paint(rect);
    }
    for (int y = 0; y < PixelCounts::kHeight; ++y) {
        for (int x = 0; x < PixelCounts::kWidth; ++x) {
            ASSERT_EQ(result.at(x, y), keys.at(x, y) % 2) << x << "," << y;  // 2 would mean overlap
        }
    }
    EXPECT_EQ(computeKeysOnlyShape(controls, 15.0f, 15.0f), shape);
    const std::vector<ShapeControl> reversed(controls.rbegin(), controls.rend());
    EXPECT_EQ(computeKeysOnlyShape(reversed, 15.0f, 15.0f), shape);
}

TEST(KeysOnlyShape, SamePixelsGiveTheSameListHoweverTheyAreMadeUp) {
    const auto whole = shapeOf({keyAtPixels(0, 0, 20, 20)});
    const auto halves = shapeOf({keyAtPixels(0, 0, 10, 20), keyAtPixels(10, 0, 10, 20)});
    // Big key minus a middle strip, strip added back: the same square.
    const auto patched = shapeOf({keyAtPixels(0, 0, 20, 20), keyAtPixels(5, 5, 10, 5), keyAtPixels(5, 5, 10, 5)});
    // The halves meet at column 13 and must merge into (3, 42)-(23, 61). In the patched shape the
    // strip is covered three times, an odd count, and no cut may remain around it.
    EXPECT_EQ(halves, whole);
    EXPECT_EQ(patched, whole);
}

TEST(KeysOnlyShape, UnreadableNumbersAddNothingAndNeverCrash) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<ShapeControl> bad{
        {nan, 0.0f, 150.0f, 150.0f, true},
        {0.0f, inf, 150.0f, 150.0f, true},
        {0.0f, 0.0f, nan, 150.0f, true},
        {0.0f, 0.0f, 150.0f, -inf, true},
    };
    EXPECT_TRUE(computeKeysOnlyShape(bad, 15.0f, 15.0f).empty());
    const std::vector<ShapeControl> good{keyAtPixels(0, 0, 10, 10)};
    // The same bad scale is tried across, then down.
    for (const float scale : {0.0f, -15.0f, nan, inf}) {
        EXPECT_TRUE(computeKeysOnlyShape(good, scale, 15.0f).empty()) << scale;
        EXPECT_TRUE(computeKeysOnlyShape(good, 15.0f, scale).empty()) << scale;
    }
    // Sizes far beyond any screen are held to a finite rectangle.
    const std::vector<ShapeControl> huge{{-3e38f, -3e38f, 3e38f, 3e38f, true}};
    // -3e38 / 15 is about -2e37, far outside an int, and converting such a value directly is
    // undefined, so the edges must be limited first.
    EXPECT_FALSE(computeKeysOnlyShape(huge, 15.0f, 15.0f).empty());
    // A negative extent is the same rectangle seen from its other corner.
    const std::vector<ShapeControl> flipped{{150.0f, 150.0f, -150.0f, -150.0f, true}};
    // Both edges run from 150 back to 0 twips; left unswapped, the rectangle would count as empty.
    EXPECT_EQ(computeKeysOnlyShape(flipped, 15.0f, 15.0f).size(), 1u);
}

}  // namespace
}  // namespace quorvane
