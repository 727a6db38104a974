// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A rectangle in screen pixels: a screen, a window, a field another
// application reports. Right and bottom lie just outside it.
namespace quorvane {

struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    int right() const { return x + width; }
    int bottom() const { return y + height; }
    bool isEmpty() const { return width <= 0 || height <= 0; }
    bool intersects(const ScreenRect& other) const {
        return !isEmpty() && !other.isEmpty() && x < other.right() && other.x < right() && y < other.bottom() &&
               other.y < bottom();
    }
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

}  // namespace quorvane
