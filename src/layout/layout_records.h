// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two text records that remember where the user moved the keys and the
// panels, saved under application "Quorvane", section "Keys".
//
// Key layout ("key1"): for every existing key in ascending index order, five
// fields each followed by ";": Height;Width;Top;Left;Visible;. Holes in the
// index range contribute nothing, and there is no header, count or version.
// Panel layout ("key2"): Left;Top;Visible; for the layout panel, the sizing
// panel, the commands panel and the "Always on Top" box, in that order.
//
// Keys the table lacks ("key3"): the arrangement they were saved in ("AsBuilt"
// or "PC"), then for each such key its XKB name and the five fields above:
// Name;Height;Width;Top;Left;Visible;. Named, so a record keeps fitting when
// keys are added, and a name it does not know is passed over.
//
// Numbers are twips written as plain decimals ("375", "1559.5", "-20") in the
// shortest form that reads back as the same float; Visible is "True"/"False".
// Reading forgives: a field that is missing or does not convert leaves that one
// property as it is, and the reader still moves past it, so one damaged field
// never shifts the fields after it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "keyboard/key_table.h"

namespace quorvane {

inline constexpr std::string_view kLayoutSection = "Keys";
inline constexpr std::string_view kKeyLayoutSettingKey = "key1";
inline constexpr std::string_view kPanelLayoutSettingKey = "key2";
inline constexpr std::string_view kExtraKeyLayoutSettingKey = "key3";

struct ControlGeometry {
    float height;
    float width;
    float top;
    float left;
    bool visible;
};

// What a record says about one key; std::nullopt where it says nothing usable.
struct KeyEntryUpdate {
    std::optional<float> height;
    std::optional<float> width;
    std::optional<float> top;
    std::optional<float> left;
    std::optional<bool> visible;
};

struct KeyLayoutEntry {
    KeyIndex index;
    KeyEntryUpdate update;
};

// The movable panels, in the order the panel record lists them.
enum class Panel : std::uint8_t { LayoutPanel, SizingPanel, CommandsPanel, AlwaysOnTopBox };
inline constexpr std::size_t kPanelCount = 4;

struct PanelPlacement {
    float left;
    float top;
    bool visible;
};

struct PanelUpdate {
    std::optional<float> left;
    std::optional<float> top;
    std::optional<bool> visible;
};

// Fixed notation whatever the magnitude (1e6 is "1000000"), "." as decimal
// separator whatever the locale, "0" for negative zero. A non-finite value is
// written as "nan"/"inf", which parseNumberField refuses, so it never places
// a control anywhere when read back.
std::string formatNumber(float value);
// A finite float in the form formatNumber writes (scientific notation is also
// taken); nullopt for empty text, spaces, a sign of "+", words, "nan", "inf",
// and values beyond the float range.
std::optional<float> parseNumberField(std::string_view field);
// "True"/"False" in any letter case, or a number: zero is false, any other true.
std::optional<bool> parseVisibleField(std::string_view field);

// Asks for the geometry of each existing key in ascending index order.
std::string encodeKeyLayout(const std::function<ControlGeometry(KeyIndex)>& geometryOfKey);
// Indexed by Panel.
std::string encodePanelLayout(const std::array<PanelPlacement, kPanelCount>& panels);

// One entry for every existing key, ascending index, whatever the record holds.
std::vector<KeyLayoutEntry> decodeKeyLayout(std::string_view record);
// Indexed by Panel.
std::array<PanelUpdate, kPanelCount> decodePanelLayout(std::string_view record);

struct NamedGeometry {
    std::string_view name;
    ControlGeometry geometry;
};
struct ExtraKeyEntry {
    std::string name;
    KeyEntryUpdate update;
};
struct ExtraKeyLayout {
    std::string arrangement;
    std::vector<ExtraKeyEntry> keys;
};
std::string encodeExtraKeyLayout(std::string_view arrangement, std::span<const NamedGeometry> keys);
// Entries in record order; a damaged field says nothing, as in the key record.
ExtraKeyLayout decodeExtraKeyLayout(std::string_view record);

}  // namespace quorvane
