// SPDX-License-Identifier: GPL-3.0-or-later
#include "placement/dock_option.h"

namespace quorvane {

// Converts the Dock setting between stored text and edge, so that each edge written reads back as
// itself.
DockEdge readDockEdge(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    // Leaving here on blank text guarantees that the trimming below finds a last character.
    if (first == std::string_view::npos) return DockEdge::None;
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    if (text == "1") return DockEdge::Bottom;
    if (text == "2") return DockEdge::Top;
    return DockEdge::None;
}

std::string_view dockEdgeText(DockEdge edge) {
    switch (edge) {
    case DockEdge::Bottom: return "1";
    case DockEdge::Top: return "2";
    case DockEdge::None: break;
    }
    return "0";
}

}  // namespace quorvane
