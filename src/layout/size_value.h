// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the sizing boxes accept: the numeric rule for typed text and the
// range of sizes the window can take.
#include <optional>
#include <string_view>

namespace quorvane {

// Spaces around, a sign, digits with an optional "." fraction (".5" and "5."
// included) and an optional exponent. "." is the decimal separator whatever
// the locale, so a stored layout reads the same on every desktop.
bool isNumeric(std::string_view text);

// The text's value in single precision; nullopt when the text is not numeric
// or its value does not fit a float (a value too small to tell from zero
// reads as zero).
std::optional<float> sizeFromText(std::string_view text);

// A window edge cannot pass 32767 pixels; at the usual 15 twips a pixel that
// is this many twips.
inline constexpr float kLargestWindowPixels = 32767.0f;
inline constexpr float kUsualTwipsPerPixel = 15.0f;
inline constexpr float kLargestSizeTwips = kLargestWindowPixels * kUsualTwipsPerPixel;  // 491505

// False for a width or height the window refuses: negative, not finite, or
// above kLargestSizeTwips. Positions are not held to this: they may be negative.
bool isAcceptableSize(float twips);

}  // namespace quorvane
