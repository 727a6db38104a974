// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Dock option as stored: section "Options", "0" none, "1" the bottom
// edge, "2" the top edge; anything else counts as none.
#include <array>
#include <string_view>

namespace quorvane {

enum class DockEdge { None = 0, Bottom = 1, Top = 2 };

// The options' section, named here too: feature folders do not include each other.
inline constexpr std::string_view kDockSection = "Options";
inline constexpr std::string_view kDockKey = "Dock";
inline constexpr std::string_view kDockCaption = "&Dock";

struct DockChoice {
    DockEdge edge;
    std::string_view caption;
};
// The "Dock" submenu, in menu order; exclusive.
inline constexpr std::array<DockChoice, 3> kDockChoices{{
    {DockEdge::None, "&None"},
    {DockEdge::Bottom, "&Bottom"},
    {DockEdge::Top, "&Top"},
}};

// The stored text as an edge: exactly "0", "1" or "2" (surrounding blanks
// allowed), anything else None.
DockEdge readDockEdge(std::string_view text);
std::string_view dockEdgeText(DockEdge edge);

}  // namespace quorvane
