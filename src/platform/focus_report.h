// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the accessibility bus says about the object that just took the focus,
// reduced to what the keyboard decides on. Pure data.
#include <optional>

#include "common/screen_rect.h"

namespace quorvane {

struct FocusReport {
    // Focused and editable text: an entry, a password field, a text view, a terminal.
    bool editableText = false;
    // A password field: nothing typed there may be predicted from or learned.
    bool password = false;
    // The focus moved inside the keyboard's own process (its menus, its boxes).
    bool ownProcess = false;
    // The field on the screen, in pixels; none when it could not be read.
    std::optional<ScreenRect> extents;
};

}  // namespace quorvane
