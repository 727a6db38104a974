// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The forms layer's twips per pixel at a zoom: controls keep their twips,
// the window re-derives its pixels through PlacedWidget::setTwipsPerPixel.
#include "access/zoom.h"
#include "platform/placed_widget.h"

namespace quorvane {

inline TwipsPerPixel zoomedTwipsPerPixel(TwipsPerPixel screen, int zoomPercent) {
    return {zoomedTwipsPerPixel(screen.x, zoomPercent), zoomedTwipsPerPixel(screen.y, zoomPercent)};
}

}  // namespace quorvane
