// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where every control sits, in twips: as the window is built, and as "Set
// Defaults" puts it back. The two differ by a few twips on three controls
// (F12 and the sizing and commands panels), which is why both are kept.
#include <array>
#include <cstddef>
#include <span>

#include "keyboard/key_table.h"
#include "layout/layout_records.h"

namespace quorvane {

struct DefaultKeyGeometry {
    KeyIndex index;
    float height;
    float width;
    float top;
    float left;
};

// One row per existing key, ascending index.
std::span<const DefaultKeyGeometry> defaultKeyLayout();
std::span<const DefaultKeyGeometry> builtKeyLayout();
// nullptr for an index without a key.
const DefaultKeyGeometry* defaultGeometryOf(KeyIndex index);
const DefaultKeyGeometry* builtGeometryOf(KeyIndex index);

// A table row as the geometry the layout records carry.
ControlGeometry toControlGeometry(const DefaultKeyGeometry& row, bool visible = true);

inline constexpr float kKeyHeight = 375;
inline constexpr float kKeyWidth = 375;

// The keys wider than kKeyWidth: BS, Tab, CL, both SHT, both CTR, both ALT,
// SPACE, Enter, Esc, NumLock.
inline constexpr std::array<KeyIndex, 13> kWideKeys{40, 42, 43, 44, 45, 47, 48, 49, 50, 51, 57, 87, 110};

struct PanelPosition {
    float left;
    float top;
};

// Indexed by Panel.
inline constexpr std::array<PanelPosition, kPanelCount> kDefaultPanelPositions{{
    {7320, 2520},  // layout panel
    {4559, 3000},  // sizing panel
    {959, 3000},   // commands panel
    {6240, 2520},  // "Always on Top"
}};
inline constexpr std::array<PanelPosition, kPanelCount> kBuiltPanelPositions{{
    {7320, 2520},
    {4560, 3000},
    {960, 3000},
    {6240, 2520},
}};

constexpr PanelPosition defaultPosition(Panel panel) { return kDefaultPanelPositions[static_cast<std::size_t>(panel)]; }
constexpr PanelPosition builtPosition(Panel panel) { return kBuiltPanelPositions[static_cast<std::size_t>(panel)]; }

inline constexpr float kAlwaysOnTopBoxWidth = 975;

// The "KeysOnly" button.
struct ButtonGeometry {
    float left;
    float top;
    float width;
    float height;
};
inline constexpr ButtonGeometry kKeysOnlyButton{6720, 1560, 495, 855};

// Outer size of the keyboard window, frame included.
inline constexpr float kWindowOuterWidth = 8880;
inline constexpr float kWindowOuterHeight = 4845;

}  // namespace quorvane
