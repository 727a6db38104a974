// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keyboard's colour schemes and legend sizes as tables, and contrast as
// WCAG measures it, so the schemes' promises can be checked by number.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "keyboard/key_face.h"

namespace quorvane {

enum class ColourScheme : std::uint8_t { System, HighContrast, Dark };

inline constexpr std::string_view kColoursKey = "Colours";
inline constexpr std::string_view kLegendSizeKey = "LegendSize";

// "0", "1", "2" as stored; anything else is the desktop's own colours.
ColourScheme colourSchemeFromText(std::string_view stored);
std::string textOf(ColourScheme scheme);

// Colours for the window around the keys, its menus and panels. The
// desktop's own palette is kept for System, so it has none.
struct WindowColours {
    Rgb window;  // the background between the keys and behind the panels
    Rgb windowText;
    Rgb base;  // text fields and lists
    Rgb text;
    Rgb button;
    Rgb buttonText;
    Rgb highlight;  // the selected menu row
    Rgb highlightedText;
    Rgb disabledText;
    Rgb boundary;  // every control's edge and state marks' outline: 3:1 at least against what surrounds it
    Rgb focus;     // the focus frame, told apart from the edge
};

const KeyColours& keyColoursOf(ColourScheme scheme);
std::optional<WindowColours> windowColoursOf(ColourScheme scheme);

// Legends as a share of their usual size, in percent; they still shrink to
// stay inside their key.
inline constexpr int kNormalLegendPercent = 100;
inline constexpr int kLargestLegendPercent = 200;
// Stored as a whole percentage; anything else, or outside 100 to 200, is normal.
int legendPercentFromText(std::string_view stored);

// WCAG 2 relative luminance (0 black to 1 white) and contrast ratio (1 to 21).
double relativeLuminance(Rgb colour);
double contrastRatio(Rgb first, Rgb second);

}  // namespace quorvane
