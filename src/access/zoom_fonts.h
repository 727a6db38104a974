// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fonts at a zoom: every font under a widget is shown at its own size times
// the zoom. Each widget's unzoomed size is remembered on first use, so
// zooming back and forth never drifts.
class QWidget;

namespace quorvane {

// `previousPercent` is the zoom the fonts show now; a font a widget set for
// itself meanwhile (a key turned bold, say) is taken to be at that zoom.
void zoomFonts(QWidget* root, int previousPercent, int percent);

}  // namespace quorvane
