// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Follow Keyboard Layout option as stored: section "Options", on unless
// stored as 0 (missing or not a number: on).
#include <string_view>

namespace quorvane {

inline constexpr std::string_view kFollowLayoutKey = "FollowLayout";
inline constexpr bool kFollowLayoutDefault = true;
inline constexpr std::string_view kFollowLayoutCaption = "Follow Keyboard Layout";

}  // namespace quorvane
