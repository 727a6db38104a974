// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dwell shown on a button that does not paint one itself: a fill growing
// across it, on a layer the pointer passes through.
#include <QWidget>

namespace quorvane {

// A hidden fill layer over `button`, owned by it.
QWidget* makeDwellFill(QWidget* button);
// Shows `fraction` (0 to 1) of the fill; 0 hides it.
void showDwellFill(QWidget* fill, double fraction);

}  // namespace quorvane
