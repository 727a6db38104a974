// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the accessibility bus says about the object that just took the focus,
// reduced to what the keyboard decides on. Pure data.
#include <optional>

namespace quorvane {

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    int right() const { return x + width; }
    int bottom() const { return y + height; }
    bool isEmpty() const { return width <= 0 || height <= 0; }
    bool intersects(const PixelRect& other) const {
        return !isEmpty() && !other.isEmpty() && x < other.right() && other.x < right() && y < other.bottom() &&
               other.y < bottom();
    }
    bool operator==(const PixelRect&) const = default;
};

struct FocusReport {
    // Focused and editable text: an entry, a password field, a text view, a terminal.
    bool editableText = false;
    // A password field: nothing typed there may be predicted from or learned.
    bool password = false;
    // The focus moved inside the keyboard's own process (its menus, its boxes).
    bool ownProcess = false;
    // The field on the screen, in pixels; none when it could not be read.
    std::optional<PixelRect> extents;
};

}  // namespace quorvane
