// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "keys only" look: the window's outline cut down to the keys standing
// on it. Pure geometry; the window hands the result to the desktop.
#include <optional>
#include <span>
#include <vector>

namespace quorvane {

// A control on the window, in twips. A menu item has no width.
struct ShapeControl {
    std::optional<float> left, top, width, height;
    bool visible = true;
};

// Where the client area sits inside the outer window, in pixels: the left
// border, the title bar and menu above, and the bottom edge. `bottom` is one
// less than `top`, so each key gives up its last pixel row.
struct ShapeOffsets {
    int left = 3;
    int top = 42;
    int bottom = 41;
};

// Whole pixels; right and bottom lie just outside the rectangle.
struct PixelRect {
    int left, top, right, bottom;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The outer-window rectangle a control adds to the shape; nullopt for a
// control that adds nothing (no width, zero width, hidden, unreadable numbers).
std::optional<PixelRect> shapeRectOf(const ShapeControl& control, float twipsPerPixelX, float twipsPerPixelY,
                                     ShapeOffsets offsets = {});

// Every control's rectangle combined by exclusive-or, so where keys overlap
// the window shows a hole. The result is disjoint and canonical: bands from
// top to bottom, rectangles left to right within a band, vertically touching
// bands merged when their spans agree. Equal pixel sets give equal lists.
std::vector<PixelRect> computeKeysOnlyShape(std::span<const ShapeControl> controls, float twipsPerPixelX,
                                            float twipsPerPixelY, ShapeOffsets offsets = {});

bool shapeContains(const std::vector<PixelRect>& shape, int x, int y);

}  // namespace quorvane
