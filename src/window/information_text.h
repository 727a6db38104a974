// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text of the Information box: six lines joined by CR LF, a blank line after the notice.
#include <string>

namespace quorvane {

std::string informationText();

}  // namespace quorvane
