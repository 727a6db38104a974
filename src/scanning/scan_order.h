// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The order a scan walks: a row of buttons scanned before the keys (the word
// suggestions), then the keys' rows. The leading row holds only the slots
// that offer something, left to right; with none it is left out, so the
// scan never stops on a row with nothing to choose.
#include <vector>

#include "keyboard/key_table.h"
#include "keyboard/layout_keys.h"
#include "scanning/scan_rows.h"

namespace quorvane {

// Scan targets past every key's index, the layout's extra keys included,
// stand for the leading row's slots: slot n is kFirstLeadingTarget + n.
inline constexpr KeyIndex kFirstLeadingTarget = kLastExtraKeyIndex + 1;
static_assert(kFirstLeadingTarget > kHighestKeyIndex);

inline bool isLeadingTarget(KeyIndex target) { return target >= kFirstLeadingTarget; }
inline int leadingSlot(KeyIndex target) { return target - kFirstLeadingTarget; }

// `slotsFilled[n]`: slot n offers something now.
ScanRows withLeadingRow(const std::vector<bool>& slotsFilled, ScanRows keyRows);

}  // namespace quorvane
