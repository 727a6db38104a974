// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keysym each named key of the key-sequence notation types ({ENTER} is
// Return, {PGDN} is Next): one table for every way keys go out, since X11's
// and xkbcommon's keysyms are the same numbers.
#include <cstdint>

#include "common/key_sequence.h"

namespace quorvane {

std::uint32_t keysymOf(NamedKey key);

}  // namespace quorvane
