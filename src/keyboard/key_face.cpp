// SPDX-License-Identifier: GPL-3.0-or-later
#include "keyboard/key_face.h"

#include <algorithm>

namespace quorvane {
namespace {

// Turns a caption into placed legends and settles the colours a key is drawn in. A caption splits
// at spaces and tabs into at most four words; their number, and for a lone word a leading blank,
// picks the places. The standard scheme is one shared object, and an armed key's own colours
// replace the usual ones on a copy.
bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Legend places by word count, for captions that do not lead with blanks.
constexpr std::array<std::array<LegendPlace, kMostLegends>, kMostLegends> kPlacesByCount{{
    {LegendPlace::Centre},
    {LegendPlace::Top, LegendPlace::Bottom},
    {LegendPlace::Top, LegendPlace::Bottom, LegendPlace::BottomRight},
    {LegendPlace::Top, LegendPlace::Bottom, LegendPlace::BottomRight, LegendPlace::TopRight},
}};

}  // namespace

bool KeyLegends::add(std::string_view text, LegendPlace place) {
    if (count == kMostLegends) return false;
    items[count++] = Legend{std::string(text), place};
    return true;
}

const Legend* KeyLegends::at(LegendPlace place) const {
    // The search ends at count because unused items carry the default place Centre and would
    // match. If a place was added twice, the first legend wins.
    const auto found = std::find_if(begin(), end(), [place](const Legend& legend) { return legend.place == place; });
    return found == end() ? nullptr : found;
}

KeyLegends legendsOfCaption(std::string_view caption) {
    std::array<std::string_view, kMostLegends> words;
    std::size_t count = 0;
    // Words after the fourth are dropped.
    for (std::size_t at = 0; at < caption.size() && count < kMostLegends;) {
        if (isBlank(caption[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < caption.size() && !isBlank(caption[end])) ++end;
        words[count++] = caption.substr(at, end - at);
        at = end;
    }
    KeyLegends legends;
    if (count == 0) return legends;
    // " 5" puts its word at Bottom and leaves Top empty. With two or more words a leading blank
    // changes nothing.
    if (count == 1 && isBlank(caption.front())) {
        legends.add(words[0], LegendPlace::Bottom);
        return legends;
    }
    // The row is the word count less one: "! 1" uses row 1, so "!" goes to Top and "1" to Bottom.
    for (std::size_t i = 0; i < count; ++i) legends.add(words[i], kPlacesByCount[count - 1][i]);
    return legends;
}

const KeyColours& standardKeyColours() {
    static const KeyColours colours{
        .faceTop = {253, 253, 253},
        .faceBottom = {237, 237, 237},
        .pressedFace = {217, 217, 217},
        .edge = {171, 171, 171},
        .innerLight = {255, 255, 255, 120},
        .legend = {0, 0, 0},
        .disabledLegend = {190, 190, 190},
        .dwellFill = {48, 140, 198, 110},
        .scanOutline = {230, 0, 126},
        .armedFaceTop = {253, 253, 253},
        .armedFaceBottom = {237, 237, 237},
        .armedLegend = {0, 0, 0},
    };
    return colours;
}

KeyColours coloursAsDrawn(const KeyFace& face) {
    KeyColours colours = face.colours;
    // pressedFace has no armed variant, so a pressed key looks the same armed or not, apart from
    // its legends.
    if (face.state.armed) {
        colours.faceTop = colours.armedFaceTop;
        colours.faceBottom = colours.armedFaceBottom;
        colours.legend = colours.armedLegend;
    }
    return colours;
}

}  // namespace quorvane
