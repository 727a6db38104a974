// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Show for Text Fields option as stored: section "Options", off unless
// stored as 1.
#include <string_view>

namespace quorvane {

inline constexpr std::string_view kAutoShowKey = "AutoShow";
inline constexpr bool kAutoShowDefault = false;
inline constexpr std::string_view kAutoShowCaption = "Show for Text Fields";

}  // namespace quorvane
