// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the keys stand in each arrangement: as the window is built, or like
// a PC keyboard, with the keys the table lacks at their physical places
// (right of L, left of Z), Enter and the left SHT narrowed to make room, and
// Super and Menu in the bottom row. Pure rules over twips.
#include <optional>
#include <span>
#include <string_view>

#include "layout/default_layout.h"

namespace quorvane {

enum class Arrangement { AsBuilt, LikePc };

// Options/Arrangement; a value no arrangement has reads as the built one.
inline constexpr std::string_view kArrangementKey = "Arrangement";
std::string_view textOf(Arrangement arrangement);
std::optional<Arrangement> arrangementFromText(std::string_view text);

struct KeyBox {
    float left;
    float top;
    float width;
    float height;

    bool overlaps(const KeyBox& other, float margin = 0) const;
    bool operator==(const KeyBox&) const = default;
};

// The table's keys the PC arrangement moves or narrows, at their places there.
std::span<const DefaultKeyGeometry> pcTableKeys();
// The left SHT there while the layout has a key left of Z (ISO); without
// one (ANSI) it keeps its built width.
const DefaultKeyGeometry& pcIsoShift();
inline constexpr std::size_t kIsoKeyPosition = 2;  // LSGT in extraLayoutKeys()

// Where an extra key (extraLayoutKeys() position) stands in the arrangement;
// nothing where it has no place of its own there and takes a free one.
std::optional<KeyBox> extraKeyPlace(std::size_t position, Arrangement arrangement);

// The first place for a box of this size that keeps a margin from every
// taken box: the keys' rows first (the keys-only window keeps them whole),
// then the area below them, left to right; nothing where none is free.
std::optional<KeyBox> freePlaceFor(float width, float height, std::span<const KeyBox> taken, float areaWidth,
                                   float areaHeight);

}  // namespace quorvane
