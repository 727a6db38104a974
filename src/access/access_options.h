// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The stored options for hover to type, held-key repeat and zoom: their
// names in section "Options", the menu's choices, and how a stored text
// reads. A text that does not read gives the documented default, never an error.
#include <array>
#include <chrono>
#include <string_view>

namespace quorvane {

inline constexpr std::string_view kOptionsSection = "Options";
inline constexpr std::string_view kHoverToTypeKey = "HoverToType";
inline constexpr std::string_view kHoverDelayKey = "HoverDelay";
inline constexpr std::string_view kRepeatKeysKey = "RepeatKeys";
inline constexpr std::string_view kZoomKey = "Zoom";

// Numbers are read by the program's one numeric rule (see layout/size_value.h):
// spaces around, sign, "." fraction and exponent allowed.

// On/off options: a number other than 0 is on, 0 is off; any other text
// (missing included) gives the default.
inline constexpr bool kHoverToTypeDefault = false;
inline constexpr bool kRepeatKeysDefault = true;
bool readSwitch(std::string_view text, bool defaultValue);
// How a switch is stored.
std::string_view switchText(bool on);

// Hover delay in milliseconds. A number from 200 to 5000 inclusive, rounded
// to the millisecond; anything else (missing, not a number, out of range) is 1000.
inline constexpr std::chrono::milliseconds kHoverDelayDefault{1000};
inline constexpr std::chrono::milliseconds kHoverDelayShortest{200};
inline constexpr std::chrono::milliseconds kHoverDelayLongest{5000};
std::chrono::milliseconds readHoverDelay(std::string_view text);

struct HoverDelayChoice {
    std::string_view caption;
    std::chrono::milliseconds delay;
};
// The "Hover Delay" submenu, in menu order; exclusive.
inline constexpr std::array<HoverDelayChoice, 6> kHoverDelayChoices{{
    {"0.5 s", std::chrono::milliseconds{500}},
    {"0.8 s", std::chrono::milliseconds{800}},
    {"1 s", std::chrono::milliseconds{1000}},
    {"1.5 s", std::chrono::milliseconds{1500}},
    {"2 s", std::chrono::milliseconds{2000}},
    {"3 s", std::chrono::milliseconds{3000}},
}};

}  // namespace quorvane
