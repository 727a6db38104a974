// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The remote desktop portal's restore token: it lets the next start type
// without asking the user again, so it is kept like a credential, readable
// by the user alone, in $XDG_STATE_HOME/quorvane (~/.local/state/quorvane).
#include <string>

namespace quorvane::remote_desktop {

// Empty when none was kept or it cannot be read.
std::string readRestoreToken();
// Replaces the kept token; a portal hands out a new one with every start.
void writeRestoreToken(const std::string& token);

}  // namespace quorvane::remote_desktop
