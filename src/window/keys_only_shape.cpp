// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/keys_only_shape.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace quorvane {
namespace {

// Keeps absurd sizes well inside int before converting.
constexpr double kCoordinateLimit = 1 << 30;

// Halves go to the even neighbour, whatever rounding mode is in force.
int roundHalfToEven(double value) {
    value = std::clamp(value, -kCoordinateLimit, kCoordinateLimit);
    const double below = std::floor(value);
    const double fraction = value - below;
    double rounded = below;
    if (fraction > 0.5) {
        rounded = below + 1;
    } else if (fraction == 0.5) {
        // 2.5 stays at 2 and 3.5 goes up to 4. Below zero it works alike: -1.5 has -2 below it,
        // which is even, so it stays.
        rounded = std::fmod(below, 2.0) == 0.0 ? below : below + 1;
    }
    return static_cast<int>(rounded);
}

// Keeps zero, negative, infinite and NaN scales out of the divisions in shapeRectOf.
bool usableScale(float twipsPerPixel) { return std::isfinite(twipsPerPixel) && twipsPerPixel > 0.0f; }

using Span = std::pair<int, int>;  // [from, to) along x

// A run of pixel rows covered by the same spans, the step between the grid and the final
// rectangles. Spans run left to right and never touch, so comparing two lists tells whether their
// bands cover the same columns.
struct Band {
    int top, bottom;
    std::vector<Span> spans;
};

}  // namespace

std::optional<PixelRect> shapeRectOf(const ShapeControl& control, float twipsPerPixelX, float twipsPerPixelY,
                                     ShapeOffsets offsets) {
    if (!control.width || *control.width == 0.0f || !control.visible) return std::nullopt;
    if (!usableScale(twipsPerPixelX) || !usableScale(twipsPerPixelY)) return std::nullopt;
    // A missing left, top or height counts as zero; only a missing width drops the control.
    const double left = control.left.value_or(0.0f);
    const double top = control.top.value_or(0.0f);
    const double width = *control.width;
    const double height = control.height.value_or(0.0f);
    // These must stop here: clamp lets a NaN through, and converting one to int is undefined.
    if (!std::isfinite(left) || !std::isfinite(top) || !std::isfinite(width) || !std::isfinite(height)) {
        return std::nullopt;
    }

    const double leftPx = left / twipsPerPixelX;
    const double topPx = top / twipsPerPixelY;
    const double widthPx = width / twipsPerPixelX;
    const double heightPx = height / twipsPerPixelY;
    // Each edge is rounded once from the unrounded sum, so errors from a rounded position and a
    // rounded size do not add up. At 15 twips per pixel, left 120 and width 375 give 8 + 3 = 11
    // and 8 + 25 + 3 = 36. Top 600 and height 375 give 40 + 42 = 82 and 40 + 25 + 41 = 106, so 24
    // rows out of 25.
    PixelRect rect{
        roundHalfToEven(leftPx + offsets.left),
        roundHalfToEven(topPx + offsets.top),
        roundHalfToEven(leftPx + widthPx + offsets.left),
        roundHalfToEven(topPx + heightPx + offsets.bottom),
    };
    // A negative extent still names a rectangle, just from the other corner.
    if (rect.right < rect.left) std::swap(rect.left, rect.right);
    if (rect.bottom < rect.top) std::swap(rect.top, rect.bottom);
    return rect;
}

// Collects the rectangles and their edges, marks corners on a grid of those edges, sweeps the
// marks into parities, then reads the rows back as spans and bands. The grid's lines are the
// distinct edges, so the work grows with the number of controls and not with the window's pixels.
std::vector<PixelRect> computeKeysOnlyShape(std::span<const ShapeControl> controls, float twipsPerPixelX,
                                            float twipsPerPixelY, ShapeOffsets offsets) {
    std::vector<PixelRect> rects;
    std::vector<int> xs;
    std::vector<int> ys;
    for (const ShapeControl& control : controls) {
        const auto rect = shapeRectOf(control, twipsPerPixelX, twipsPerPixelY, offsets);
        // An empty rectangle covers no pixel and would only add lines to the grid.
        if (!rect || rect->left == rect->right || rect->top == rect->bottom) continue;
        rects.push_back(*rect);
        xs.insert(xs.end(), {rect->left, rect->right});
        ys.insert(ys.end(), {rect->top, rect->bottom});
    }
    if (rects.empty()) return {};
    std::ranges::sort(xs);
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::ranges::sort(ys);
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

    // Grid of cells between neighbouring edges. Each rectangle flips its four
    // corners; a running exclusive-or over the grid then gives every cell the
    // parity of the rectangles covering it.
    const std::size_t columns = xs.size();
    const std::size_t rows = ys.size();
    std::vector<std::uint8_t> parity(columns * rows, 0);
    auto cell = [&](std::size_t column, std::size_t row) -> std::uint8_t& { return parity[row * columns + column]; };
    // Every value asked for was put into the edge list, so lower_bound lands exactly on it.
    auto position = [](const std::vector<int>& edges, int value) {
        return static_cast<std::size_t>(std::ranges::lower_bound(edges, value) - edges.begin());
    };
    // Two rectangles over the same rows, 0 to 10 and 5 to 15, give the edges 0, 5, 10, 15 and flip
    // all four columns of the top row. The running parity is then 1, 0, 1, 0: covered from 0 to 5
    // and 10 to 15, with a hole where they overlap.
    for (const PixelRect& rect : rects) {
        const std::size_t x0 = position(xs, rect.left), x1 = position(xs, rect.right);
        const std::size_t y0 = position(ys, rect.top), y1 = position(ys, rect.bottom);
        cell(x0, y0) ^= 1;
        cell(x1, y0) ^= 1;
        cell(x0, y1) ^= 1;
        cell(x1, y1) ^= 1;
    }
    for (std::size_t row = 0; row < rows; ++row) {
        for (std::size_t column = 0; column < columns; ++column) {
            if (column > 0) cell(column, row) ^= cell(column - 1, row);
            if (row > 0) cell(column, row) ^= cell(column, row - 1);
            // The left and upper cells both already hold the diagonal one's share, which cancels
            // out, so it is put in once more. The sweep works in place and needs those three
            // neighbours finished, hence row by row from the left.
            if (column > 0 && row > 0) cell(column, row) ^= cell(column - 1, row - 1);
        }
    }

    // Cell (c, r) spans [xs[c], xs[c+1]) x [ys[r], ys[r+1]); the last row and
    // column lie beyond every rectangle and are always clear.
    std::vector<Band> bands;
    for (std::size_t row = 0; row + 1 < rows; ++row) {
        std::vector<Span> spans;
        for (std::size_t column = 0; column + 1 < columns; ++column) {
            if (!cell(column, row)) continue;
            // A covered cell that starts where the last span ends lengthens it, which keeps equal
            // rows equal as lists.
            if (!spans.empty() && spans.back().second == xs[column]) {
                spans.back().second = xs[column + 1];
            } else {
                spans.emplace_back(xs[column], xs[column + 1]);
            }
        }
        if (spans.empty()) continue;
        // A clear row adds no band, so the test on bottom keeps equal bands apart when a gap lies
        // between them.
        if (!bands.empty() && bands.back().bottom == ys[row] && bands.back().spans == spans) {
            bands.back().bottom = ys[row + 1];
        } else {
            bands.push_back({ys[row], ys[row + 1], std::move(spans)});
        }
    }

    std::vector<PixelRect> shape;
    for (const Band& band : bands) {
        for (const auto& [from, to] : band.spans) shape.push_back({from, band.top, to, band.bottom});
    }
    return shape;
}

// Right and bottom edges count as outside, so a point where two rectangles touch belongs to one of
// them only.
bool shapeContains(const std::vector<PixelRect>& shape, int x, int y) {
    return std::ranges::any_of(shape, [x, y](const PixelRect& rect) {
        return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
    });
}

}  // namespace quorvane
