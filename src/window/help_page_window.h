// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The address Help hands to the desktop, from where this program runs.
#include <QString>

namespace quorvane {

class Desktop;

// A file:// address of the program's own help page, else the web address.
QString helpPageAddress(const Desktop& desktop);

}  // namespace quorvane
