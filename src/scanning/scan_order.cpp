// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanning/scan_order.h"

#include <utility>

namespace quorvane {

// The leading row closes up, but each target keeps its slot number: slots {true, false, true} give
// kFirstLeadingTarget and kFirstLeadingTarget + 2, so leadingSlot() still finds the right button.
ScanRows withLeadingRow(const std::vector<bool>& slotsFilled, ScanRows keyRows) {
    std::vector<KeyIndex> leading;
    for (std::size_t slot = 0; slot < slotsFilled.size(); ++slot)
        if (slotsFilled[slot]) leading.push_back(static_cast<KeyIndex>(kFirstLeadingTarget + static_cast<int>(slot)));
    if (leading.empty()) return keyRows;
    ScanRows rows;
    rows.reserve(keyRows.size() + 1);
    rows.push_back(std::move(leading));
    for (auto& row : keyRows) rows.push_back(std::move(row));
    return rows;
}

}  // namespace quorvane
