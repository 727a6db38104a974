// SPDX-License-Identifier: GPL-3.0-or-later
#include "placement/field_avoidance.h"

#include <algorithm>
#include <cstdlib>

namespace quorvane {
namespace {

// Keeps [start, start + length) on [low, high); a length larger than the span starts at `low`.
int clampOnto(int start, int length, int low, int high) { return std::max(low, std::min(start, high - length)); }

ScreenRect clipped(const ScreenRect& rect, const ScreenRect& to) {
    const int left = std::max(rect.x, to.x);
    const int top = std::max(rect.y, to.y);
    const int right = std::min(rect.right(), to.right());
    const int bottom = std::min(rect.bottom(), to.bottom());
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

// How many of the field's rows a keyboard from `top` covers.
int coveredRows(int top, int height, const ScreenRect& field) {
    return std::max(0, std::min(top + height, field.bottom()) - std::max(top, field.y));
}

}  // namespace

std::optional<PixelPoint> placeAwayFromField(const ScreenRect& keyboard, const ScreenRect& field,
                                             const ScreenRect& screen) {
    if (screen.isEmpty() || keyboard.isEmpty()) return std::nullopt;
    // Only the part of the field the user can see matters.
    const ScreenRect visible = clipped(field, screen);
    if (visible.isEmpty() || !keyboard.intersects(visible)) return std::nullopt;

    const int x = clampOnto(keyboard.x, keyboard.width, screen.x, screen.right());
    const int roomAbove = visible.y - screen.y;
    const int roomBelow = screen.bottom() - visible.bottom();
    const int aboveY = visible.y - keyboard.height;
    const int belowY = visible.bottom();
    const bool fitsAbove = roomAbove >= keyboard.height;
    const bool fitsBelow = roomBelow >= keyboard.height;

    int y = 0;
    if (fitsAbove && fitsBelow)
        y = std::abs(aboveY - keyboard.y) <= std::abs(belowY - keyboard.y) ? aboveY : belowY;
    else if (fitsAbove)
        y = aboveY;
    else if (fitsBelow)
        y = belowY;
    else
        y = roomAbove > roomBelow ? aboveY : belowY;
    y = clampOnto(y, keyboard.height, screen.y, screen.bottom());
    // Without a side that fits, a move must at least cover less of the field.
    if (!fitsAbove && !fitsBelow &&
        coveredRows(y, keyboard.height, visible) >= coveredRows(keyboard.y, keyboard.height, visible))
        y = keyboard.y;
    if (x == keyboard.x && y == keyboard.y) return std::nullopt;
    return PixelPoint{x, y};
}

}  // namespace quorvane
