// SPDX-License-Identifier: GPL-3.0-or-later
#include "layout/arrangement.h"

#include <algorithm>
#include <array>

#include "common/ascii.h"
#include "keyboard/layout_keys.h"

namespace quorvane {
namespace {

// The bottom row reads CTR, Super, ALT, SPACE, ALT, Menu, CTR; the middle
// row ends L, ;, ', Enter, a little closer together so that Enter, which
// stops short of the KeysOnly button, still shows its caption.
constexpr std::array<DefaultKeyGeometry, 4> kPcTableKeys{{
    {48, 375, 1935, 2520, 2160},  // SPACE
    {49, 375, 615, 2520, 4200},   // right ALT
    {50, 375, 495, 2520, 240},    // left CTR
    {57, 375, 465, 1560, 6150},   // Enter
}};
// On an ISO layout the key left of Z narrows the left SHT, as on ISO keyboards.
constexpr DefaultKeyGeometry kPcIsoShift{44, 375, 375, 2040, 120};

struct PcPlace {
    std::string_view name;
    std::optional<KeyBox> place;
};
// The Brazilian and Japanese key right of "/" has no room there beside the
// full-width right SHT; it takes the first free place.
constexpr std::array<PcPlace, kExtraKeyCount> kPcExtraPlaces{{
    {"AC10", KeyBox{5280, 1560, 375, 375}},
    {"AC11", KeyBox{5715, 1560, 375, 375}},
    {"LSGT", KeyBox{600, 2040, 375, 375}},
    {"AB11", std::nullopt},
    {"AE13", KeyBox{7000, 1080, 300, 375}},
    {"LWIN", KeyBox{840, 2520, 495, 375}},
    {"COMP", KeyBox{4920, 2520, 495, 375}},
}};

// The tops of the keys' rows, then rows below them.
constexpr std::array<float, 9> kRowTops{120, 600, 1080, 1560, 2040, 2520, 3000, 3480, 3960};
constexpr float kSearchStep = 15;
constexpr float kGapToOthers = 25;

}  // namespace

std::string_view textOf(Arrangement arrangement) { return arrangement == Arrangement::LikePc ? "PC" : "AsBuilt"; }

std::optional<Arrangement> arrangementFromText(std::string_view text) {
    if (equalsIgnoringAsciiCase(text, "PC")) return Arrangement::LikePc;
    if (equalsIgnoringAsciiCase(text, "AsBuilt")) return Arrangement::AsBuilt;
    return std::nullopt;
}

bool KeyBox::overlaps(const KeyBox& other, float margin) const {
    return left < other.left + other.width + margin && other.left < left + width + margin &&
           top < other.top + other.height + margin && other.top < top + height + margin;
}

std::span<const DefaultKeyGeometry> pcTableKeys() { return kPcTableKeys; }

const DefaultKeyGeometry& pcIsoShift() { return kPcIsoShift; }

std::optional<KeyBox> extraKeyPlace(std::size_t position, Arrangement arrangement) {
    if (position >= kExtraKeyCount) return std::nullopt;
    const ExtraLayoutKey& extra = extraLayoutKeys()[position];
    if (arrangement == Arrangement::LikePc) return kPcExtraPlaces[position].place;
    // Super and Menu belong to the PC arrangement only.
    if (!followsLayout(extra.role)) return std::nullopt;
    return KeyBox{extra.left, extra.top, extra.width, extra.height};
}

std::optional<KeyBox> freePlaceFor(float width, float height, std::span<const KeyBox> taken, float areaWidth,
                                   float areaHeight) {
    for (const float top : kRowTops) {
        if (top + height > areaHeight) break;
        for (float left = kGapToOthers; left + width <= areaWidth; left += kSearchStep) {
            const KeyBox box{left, top, width, height};
            if (std::ranges::none_of(taken, [&](const KeyBox& other) { return box.overlaps(other, kGapToOthers); }))
                return box;
        }
    }
    return std::nullopt;
}

}  // namespace quorvane
