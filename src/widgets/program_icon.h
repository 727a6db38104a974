// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's icon: the window's, the notification area's and the message boxes'.
#include <QIcon>

namespace quorvane {

// Drawn once, at the sizes desktops ask for.
QIcon programIcon();

}  // namespace quorvane
