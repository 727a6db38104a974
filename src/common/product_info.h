// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Settings of the product: what the caption, the Information box and Help show.
#include <array>
#include <string_view>

namespace quorvane::product {

inline constexpr std::string_view kName = "Quorvane 2.1";
// The title message boxes carry.
inline constexpr std::string_view kApplicationTitle = "Quorvane";
inline constexpr std::string_view kWebAddress = "https://quorvane.example.org";
inline constexpr std::string_view kHelpAddress = "https://quorvane.example.org/help";
inline constexpr std::string_view kTrayTooltip = "Quorvane 2.1";

inline constexpr std::string_view kRightsNotice = "Copyright (C) 2026 The Quorvane developers. All rights reserved.";
inline constexpr std::string_view kAuthorLine = "Written by the Quorvane team";
inline constexpr std::string_view kFirstContactLine = "E-mail: support@quorvane.example.org";
inline constexpr std::string_view kSecondContactLine = "E-mail: feedback@quorvane.example.org";
inline constexpr std::string_view kWebPageLine = "Web: https://quorvane.example.org";

}  // namespace quorvane::product
