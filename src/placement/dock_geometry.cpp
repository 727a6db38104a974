// SPDX-License-Identifier: GPL-3.0-or-later
#include "placement/dock_geometry.h"

#include <algorithm>
#include <cmath>

namespace quorvane {

// Works out a docked keyboard's layout from plain numbers, keeping nothing between calls. The
// scale comes first, as the smaller of the width and height fits; the inset is then worked out
// from that same scale. The window height measured at that scale goes into the placement, which
// yields the rectangle and the reserved strip together.
double dockFactor(const ScreenRect& screen, const DockDesign& design, double screenPixelTwipsX,
                  double screenPixelTwipsY) {
    if (screen.width <= 0 || screen.height <= 0 || design.widthTwips <= 0 || screenPixelTwipsX <= 0 ||
        screenPixelTwipsY <= 0)
        return 1.0;
    const double widthFit = screen.width * screenPixelTwipsX / design.widthTwips;
    double factor = widthFit;
    if (design.heightTwips > 0) {
        // The fixed pixels do not scale, so they come off first: 1080 high with 30 fixed leaves
        // 510.
        const double room = screen.height * kLargestDockShare - design.fixedHeightPixels;
        const double heightFit = room * screenPixelTwipsY / design.heightTwips;
        factor = std::min(factor, heightFit);
    }
    // The floor comes last, so it wins over the height cap, even when the room is negative.
    return std::max(factor, kSmallestDockFactor);
}

int dockInset(int bandWidth, const DockDesign& design, double factor, double screenPixelTwipsX) {
    if (bandWidth <= 0 || !(design.widthTwips > 0) || !(factor > 0) || !(screenPixelTwipsX > 0)) return 0;
    // Rounded as the keys' area itself is: its twips over the scale's twips per pixel.
    const double keysWidth = std::nearbyint(design.widthTwips / (screenPixelTwipsX / factor));
    if (!std::isfinite(keysWidth) || keysWidth >= bandWidth) return 0;
    // 14400 twips at 15 per pixel and factor 1.5 make 1440 pixels; a 1920 band gives 240.
    return (bandWidth - static_cast<int>(keysWidth)) / 2;
}

DockPlacement dockPlacement(const ScreenRect& screen, const ScreenRect& desktop, DockEdge edge, int windowHeight) {
    // The inner max keeps the clamp's bounds in order for an empty screen.
    const int height = std::clamp(windowHeight, 1, std::max(1, screen.height));
    DockPlacement placed;
    placed.window = {screen.x, screen.y, screen.width, height};
    if (edge == DockEdge::Bottom) placed.window.y = screen.y + screen.height - height;
    enum Strut {
        Left,
        Right,
        Top,
        Bottom,
        LeftStartY,
        LeftEndY,
        RightStartY,
        RightEndY,
        TopStartX,
        TopEndX,
        BottomStartX,
        BottomEndX
    };
    const long firstX = screen.x;
    const long lastX = screen.x + screen.width - 1;
    switch (edge) {
    case DockEdge::None: break;
    case DockEdge::Top:
        placed.strut[Top] = screen.y - desktop.y + height;
        placed.strut[TopStartX] = firstX;
        placed.strut[TopEndX] = lastX;
        break;
    case DockEdge::Bottom:
        // Counted from the desktop's bottom: desktop 1200, screen 1080 at 0, height 300 reserve
        // 420.
        placed.strut[Bottom] = desktop.y + desktop.height - (screen.y + screen.height) + height;
        placed.strut[BottomStartX] = firstX;
        placed.strut[BottomEndX] = lastX;
        break;
    }
    return placed;
}

}  // namespace quorvane
