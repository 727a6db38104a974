// SPDX-License-Identifier: GPL-3.0-or-later
#include "access/zoom.h"

#include <algorithm>

#include "layout/size_value.h"

namespace quorvane {
namespace {

bool isZoomChoice(double percent) { return std::ranges::find(kZoomChoices, percent) != kZoomChoices.end(); }

// Moves [start, start + length) into [lowest, lowest + room), preferring the
// start as it is and, when it cannot fit, the low edge.
int keepInside(int start, int length, int lowest, int room) {
    start = std::min(start, lowest + room - length);
    return std::max(start, lowest);
}

}  // namespace

int readZoom(std::string_view text) {
    const auto value = sizeFromText(text);
    return value && isZoomChoice(*value) ? static_cast<int>(*value) : kZoomDefault;
}

double zoomedTwipsPerPixel(double twipsPerPixel, int zoomPercent) {
    const int percent = isZoomChoice(zoomPercent) ? zoomPercent : kZoomDefault;
    return twipsPerPixel * 100.0 / percent;
}

ScreenRect resizedOnScreen(ScreenRect frame, int newWidth, int newHeight, ScreenRect screen) {
    return {keepInside(frame.x, newWidth, screen.x, screen.width),
            keepInside(frame.y, newHeight, screen.y, screen.height), newWidth, newHeight};
}

}  // namespace quorvane
