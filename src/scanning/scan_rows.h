// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Groups the visible keys into the rows a scan walks through, from where the
// keys are now (after moves and resizes), in twips.
//
// The rule: take the visible keys in order of their vertical centre. A key
// belongs to the same row as the key before it in that order when the two
// centres are less than half the smaller of the two heights apart; otherwise
// it starts the next row. Rows come top to bottom, each row's keys left to
// right (ties by top, then index).
//
// Comparing centres, not extents, keeps a tall key (an Enter over two rows)
// from swallowing the rows it reaches into: it joins the row its centre lies
// in. Keys the user dragged a little off their row stay in it, since half a
// key height is more than a drag is usually off. On the built layout this gives
// six rows; Ins/Home/PgUp join the number row, Del/End/PgDn the Q row, Up the
// A row, and Left/Right/Down the Z row, as on a PC keyboard.
//
// Hidden keys, and keys whose rectangle is not finite, are left out.
#include <vector>

#include "keyboard/key_table.h"

namespace quorvane {

struct ScanKeyRect {
    KeyIndex index;
    float left;
    float top;
    float width;
    float height;
    bool visible;
};

using ScanRows = std::vector<std::vector<KeyIndex>>;

ScanRows groupIntoRows(const std::vector<ScanKeyRect>& keys);

}  // namespace quorvane
