// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Zoom: the window shows its twips at a larger scale. Geometry stays in
// twips exactly as set; only the twips per pixel used for display change,
// divided by the zoom factor.
#include <array>
#include <string_view>

#include "common/screen_rect.h"

namespace quorvane {

inline constexpr int kZoomDefault = 100;
// The "Zoom" submenu, in menu order; exclusive. Stored as the percent.
inline constexpr std::array<int, 4> kZoomChoices{100, 125, 150, 200};

// The stored "Zoom" text as a percent: one of kZoomChoices (read by the
// program's numeric rule, so " 150" and "150.0" count), anything else 100.
int readZoom(std::string_view text);

// The twips per pixel that show `twipsPerPixel` (from the screen's DPI) at
// `zoomPercent`; a percent that is not a choice counts as 100.
double zoomedTwipsPerPixel(double twipsPerPixel, int zoomPercent);

// Where a window of `frame` goes when its size becomes `newWidth` x
// `newHeight`: the top-left corner stays, unless that would put the window
// past the right or bottom edge of `screen`, in which case it moves left or
// up just enough; a window larger than the screen keeps the screen's
// top-left corner in view, so its menu bar and frame stay reachable.
ScreenRect resizedOnScreen(ScreenRect frame, int newWidth, int newHeight, ScreenRect screen);

}  // namespace quorvane
