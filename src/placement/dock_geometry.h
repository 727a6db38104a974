// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a docked keyboard goes: the scale that makes its designed width the
// screen's width, where its keys sit across the band when the height keeps
// them narrower, the window's rectangle at the edge, and the space it
// reserves (_NET_WM_STRUT_PARTIAL) so that maximised windows end at it.
#include <array>

#include "common/screen_rect.h"
#include "placement/dock_option.h"

namespace quorvane {

// Docked keys are never shown smaller than half their designed size, nor so
// large that the keyboard takes more than half the screen's height.
inline constexpr double kSmallestDockFactor = 0.5;
inline constexpr double kLargestDockShare = 0.5;

// The window as designed: the keys' area (and what scales with it) in twips,
// plus what Qt draws at its own size (the menu bar) in pixels.
struct DockDesign {
    double widthTwips = 0;
    double heightTwips = 0;
    int fixedHeightPixels = 0;
};

// The scale the docked window is shown at, as a factor on the screen's own
// twips per pixel (1 = as at 100 % zoom): the width fit, bounded below by
// kSmallestDockFactor and above by what keeps the height within
// kLargestDockShare of the screen. `screenPixelTwips` is twips per pixel at
// 100 % across the screen.
double dockFactor(const ScreenRect& screen, const DockDesign& design, double screenPixelTwipsX,
                  double screenPixelTwipsY);

// How far in from the band's left edge, in pixels, the keys' area starts so
// that it sits in the middle of a band `bandWidth` pixels wide when shown at
// `factor` (see dockFactor). 0 when it fills the band, and 0 when it is wider
// than the band (a screen narrower than the smallest docked keyboard): its
// left end shows, from Esc on, and its right end lies beyond the screen.
int dockInset(int bandWidth, const DockDesign& design, double factor, double screenPixelTwipsX);

// _NET_WM_STRUT_PARTIAL's twelve values, in its order: left, right, top,
// bottom, then start and end of each (left_start_y ... bottom_end_x).
using StrutValues = std::array<long, 12>;

struct DockPlacement {
    ScreenRect window;  // the window's own rectangle; it has no frame while docked
    StrutValues strut{};
};

// The window `windowHeight` pixels high at `edge` of `screen`: as wide as the
// screen, never taller than it. `desktop` is the whole X screen (the root
// window), which struts are measured from. None reserves nothing.
DockPlacement dockPlacement(const ScreenRect& screen, const ScreenRect& desktop, DockEdge edge, int windowHeight);

}  // namespace quorvane
