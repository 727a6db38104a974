// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every option of the keyboard's parts beyond the classic menu items, as rows
// of the Preferences window, in the order the window shows them.
#include "preferences/preference_rows.h"

namespace quorvane {

class KeyboardWindow;

PreferenceRows preferenceRows(KeyboardWindow& window);

}  // namespace quorvane
