// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/beside_placement.h"

#include <algorithm>
#include <array>

namespace quorvane {
namespace {

long overlap(const ScreenRect& a, const ScreenRect& b) {
    if (!a.intersects(b)) return 0;
    return static_cast<long>(std::min(a.right(), b.right()) - std::max(a.x, b.x)) *
           (std::min(a.bottom(), b.bottom()) - std::max(a.y, b.y));
}

// Moves `rect` onto `screen`; a window larger than the screen keeps its top-left corner on it.
ScreenRect ontoScreen(ScreenRect rect, const ScreenRect& screen) {
    rect.x = std::max(screen.x, std::min(rect.x, screen.x + screen.width - rect.width));
    rect.y = std::max(screen.y, std::min(rect.y, screen.y + screen.height - rect.height));
    return rect;
}

}  // namespace

ScreenRect besideKeyboard(const ScreenRect& keyboard, const ScreenRect& screen, int width, int height) {
    const int centreX = keyboard.x + (keyboard.width - width) / 2;
    const int centreY = keyboard.y + (keyboard.height - height) / 2;
    // In order of preference: people read a window above what they type with.
    const std::array<ScreenRect, 4> sides{{
        {centreX, keyboard.y - height, width, height},
        {centreX, keyboard.y + keyboard.height, width, height},
        {keyboard.x + keyboard.width, centreY, width, height},
        {keyboard.x - width, centreY, width, height},
    }};
    ScreenRect best = ontoScreen(sides.front(), screen);
    for (const ScreenRect& side : sides) {
        const ScreenRect placed = ontoScreen(side, screen);
        if (overlap(placed, keyboard) < overlap(best, keyboard)) best = placed;
    }
    return best;
}

}  // namespace quorvane
