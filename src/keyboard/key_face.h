// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a key shows, as one small description that the key painter draws
// from: its legends, its state and its colours. Plain data, no widgets, so
// features that change a key's look change this and nothing else.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "keyboard/key_table.h"

namespace quorvane {

// Where a legend sits, as keycaps place them: the shifted symbol above the
// unshifted one, third and fourth levels on the right.
enum class LegendPlace : std::uint8_t { Centre, Top, Bottom, TopRight, BottomRight };

struct Legend {
    std::string text;
    LegendPlace place = LegendPlace::Centre;

    bool operator==(const Legend&) const = default;
};

inline constexpr std::size_t kMostLegends = 4;

struct KeyLegends {
    std::array<Legend, kMostLegends> items{};
    std::size_t count = 0;

    // False when all places are taken.
    bool add(std::string_view text, LegendPlace place);
    const Legend* begin() const { return items.data(); }
    const Legend* end() const { return items.data() + count; }
    // The legend in that place, or nullptr.
    const Legend* at(LegendPlace place) const;
    bool hasRightColumn() const { return at(LegendPlace::TopRight) || at(LegendPlace::BottomRight); }
};

// A caption as the key table writes it: words separated by blanks. One word
// fills the key, unless blanks lead it, which leaves the shifted place above
// it empty; two words are the shifted and unshifted symbols; a third and
// fourth are the third-level (bottom right) and fourth-level (top right) ones.
KeyLegends legendsOfCaption(std::string_view caption);

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 255;

    bool operator==(const Rgb&) const = default;
};

// The colours a key is drawn in; one scheme for every key.
struct KeyColours {
    Rgb faceTop;
    Rgb faceBottom;
    Rgb pressedFace;
    Rgb edge;
    Rgb innerLight;  // the lit line just inside the edge, as a raised button has
    Rgb legend;
    Rgb disabledLegend;
    Rgb dwellFill;
    Rgb scanOutline;
    // An armed modifier's face and legends; the same as the others' where
    // only bold type marks it.
    Rgb armedFaceTop;
    Rgb armedFaceBottom;
    Rgb armedLegend;

    bool operator==(const KeyColours&) const = default;
};

// The grey of the desktop's usual push buttons, black legends, a blue dwell
// fill and a magenta scanning outline that stands out against both.
const KeyColours& standardKeyColours();

struct KeyState {
    bool pressed = false;
    bool enabled = true;
    bool armed = false;            // a sticky modifier or Caps Lock, shown in bold
    bool scanHighlighted = false;  // outlined by switch scanning
    double dwell = 0;              // how far a hover dwell has run, 0 to 1

    bool operator==(const KeyState&) const = default;
};

struct KeyFace {
    KeyLegends legends;
    Arrow arrow = Arrow::None;  // drawn instead of legends
    KeyState state;
    KeyColours colours = standardKeyColours();
    int legendPercent = 100;  // of the usual legend size, kept inside the key
};

// The colours as drawn: an armed key's own face and legends in place of the usual.
KeyColours coloursAsDrawn(const KeyFace& face);

}  // namespace quorvane
