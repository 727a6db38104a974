// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/colour_scheme.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace quorvane {
namespace {

// High Contrast: white keys with black legends on a black window; an armed
// modifier turns its key deep blue with white legends, and a yellow edge keeps
// that key's shape visible against the black.
constexpr KeyColours kHighContrastKeys{
    .faceTop = {255, 255, 255},
    .faceBottom = {255, 255, 255},
    .pressedFace = {200, 200, 200},
    .edge = {255, 212, 0},
    .innerLight = {255, 255, 255},
    .legend = {0, 0, 0},
    .disabledLegend = {96, 96, 96},
    .dwellFill = {224, 112, 0},
    .scanOutline = {208, 0, 0},
    .armedFaceTop = {0, 45, 138},
    .armedFaceBottom = {0, 45, 138},
    .armedLegend = {255, 255, 255},
};

// Dark: dark grey keys with light legends on a darker window; an armed
// modifier lights its key blue with dark legends.
constexpr KeyColours kDarkKeys{
    .faceTop = {64, 64, 66},
    .faceBottom = {52, 52, 54},
    .pressedFace = {90, 90, 94},
    .edge = {16, 16, 18},
    .innerLight = {255, 255, 255, 40},
    .legend = {236, 236, 236},
    .disabledLegend = {120, 120, 120},
    .dwellFill = {61, 139, 255, 130},
    .scanOutline = {255, 79, 216},
    .armedFaceTop = {110, 160, 255},
    .armedFaceBottom = {90, 145, 250},
    .armedLegend = {10, 10, 10},
};

// Buttons are as black as the window, so only the boundary colour marks their shape. White on
// black gives the highest ratio contrastRatio can return, 21.
constexpr WindowColours kHighContrastWindow{
    .window = {0, 0, 0},
    .windowText = {255, 255, 255},
    .base = {0, 0, 0},
    .text = {255, 255, 255},
    .button = {0, 0, 0},
    .buttonText = {255, 255, 255},
    .highlight = {255, 212, 0},
    .highlightedText = {0, 0, 0},
    .disabledText = {150, 150, 150},
    .boundary = {255, 255, 255},
    .focus = {255, 212, 0},
};

// The boundary reaches about 4.2:1 against the button colour, above the 3:1 that WindowColours
// asks for. Recheck it with contrastRatio when changing either colour.
constexpr WindowColours kDarkWindow{
    .window = {30, 30, 32},
    .windowText = {232, 232, 232},
    .base = {40, 40, 42},
    .text = {232, 232, 232},
    .button = {52, 52, 54},
    .buttonText = {232, 232, 232},
    // Deep enough for white text at 7:1.
    .highlight = {30, 70, 150},
    .highlightedText = {255, 255, 255},
    .disabledText = {128, 128, 128},
    .boundary = {150, 150, 155},
    .focus = {120, 170, 255},
};

// The result is a view into the caller's text and is valid only as long as that text. The casts
// matter because std::isspace is undefined for negative char values.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// Undoes the sRGB curve. Channels 0 to 10 take the straight part (10 / 255 is about 0.0392), and
// 11 upwards take the power.
double linearChannel(std::uint8_t channel) {
    const double value = channel / 255.0;
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

}  // namespace

// The match is exact after trimming: " 2 " is Dark, while "02", "3" and empty text give System.
ColourScheme colourSchemeFromText(std::string_view stored) {
    const std::string_view text = trimmed(stored);
    if (text == "1") return ColourScheme::HighContrast;
    if (text == "2") return ColourScheme::Dark;
    return ColourScheme::System;
}

// Stores the enumerator's number, so reordering ColourScheme would change the meaning of saved
// settings and break the match with colourSchemeFromText.
std::string textOf(ColourScheme scheme) { return std::to_string(static_cast<int>(scheme)); }

const KeyColours& keyColoursOf(ColourScheme scheme) {
    switch (scheme) {
    case ColourScheme::HighContrast: return kHighContrastKeys;
    case ColourScheme::Dark: return kDarkKeys;
    case ColourScheme::System: break;
    }
    return standardKeyColours();
}

// An empty result tells the caller to keep the desktop's palette.
std::optional<WindowColours> windowColoursOf(ColourScheme scheme) {
    switch (scheme) {
    case ColourScheme::HighContrast: return kHighContrastWindow;
    case ColourScheme::Dark: return kDarkWindow;
    case ColourScheme::System: break;
    }
    return std::nullopt;
}

int legendPercentFromText(std::string_view stored) {
    const std::string_view text = trimmed(stored);
    int percent = 0;
    // std::from_chars skips no leading blanks, hence the trimming first.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), percent);
    // The whole text must be used up: "150%" stops at the percent sign and counts as normal, as
    // does empty text.
    if (error != std::errc() || end != text.data() + text.size()) return kNormalLegendPercent;
    // Out-of-range values are not clamped: 200 is kept, but 250 becomes 100.
    if (percent < kNormalLegendPercent || percent > kLargestLegendPercent) return kNormalLegendPercent;
    return percent;
}

// The weights add up to 1, so white gives 1 and black gives 0.
double relativeLuminance(Rgb colour) {
    return 0.2126 * linearChannel(colour.red) + 0.7152 * linearChannel(colour.green) +
           0.0722 * linearChannel(colour.blue);
}

// The order of the arguments does not matter. Black and white give 1.05 / 0.05 = 21, and two equal
// colours give 1.
double contrastRatio(Rgb first, Rgb second) {
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

}  // namespace quorvane
