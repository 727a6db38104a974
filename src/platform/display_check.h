// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether an X display can be opened, asked before Qt is: Qt's xcb platform
// aborts with a core dump and a page of plugin text when it cannot connect.
#include <QString>
#include <optional>

namespace quorvane {

// The display Qt will use: its "-display" option when given, else $DISPLAY.
QString displayToTry(const std::optional<QString>& displayOption);

// Opens and closes a connection to the display. Empty when that worked;
// otherwise one line for the user naming the display and what the program needs.
QString displayProblem(const QString& display);

}  // namespace quorvane
