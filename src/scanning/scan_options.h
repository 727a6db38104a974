// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The stored options of switch scanning (section "Options") and how a stored
// text reads back. Anything unusable reads as the documented default, so a
// damaged settings file can only ever leave scanning off or at its defaults.
#include <array>
#include <chrono>
#include <string>
#include <string_view>

namespace quorvane {

enum class ScanMode { Off = 0, Automatic = 1, Step = 2 };

inline constexpr std::string_view kScanningSettingKey = "Scanning";
inline constexpr std::string_view kScanIntervalSettingKey = "ScanInterval";
inline constexpr std::string_view kScanSelectKeySettingKey = "ScanSelectKey";
inline constexpr std::string_view kScanNextKeySettingKey = "ScanNextKey";

inline constexpr ScanMode kDefaultScanMode = ScanMode::Off;
inline constexpr std::chrono::milliseconds kDefaultScanInterval{1000};
// Faster than this nobody can react; slower feels broken.
inline constexpr std::chrono::milliseconds kShortestScanInterval{300};
inline constexpr std::chrono::milliseconds kLongestScanInterval{5000};
// X key names (as XStringToKeysym reads them).
inline constexpr std::string_view kDefaultScanSelectKey = "F12";
inline constexpr std::string_view kDefaultScanNextKey = "F11";

// "0" Off, "1" Automatic, "2" Step; anything else (spaces, "01", "3") is Off.
ScanMode scanModeFromSetting(std::string_view stored);
std::string scanModeSetting(ScanMode mode);

// Whole milliseconds, surrounding spaces allowed; missing, not a whole number
// or outside 300-5000 reads as 1000.
std::chrono::milliseconds scanIntervalFromSetting(std::string_view stored);
std::string scanIntervalSetting(std::chrono::milliseconds interval);

// The stored key name without surrounding spaces; empty reads as `fallback`.
// Whether the X server knows the name is found out when the key is grabbed.
std::string scanKeyFromSetting(std::string_view stored, std::string_view fallback);

// The "Scan Speed" menu, in menu order.
struct ScanSpeedChoice {
    std::string_view caption;
    std::chrono::milliseconds interval;
};
inline constexpr std::array<ScanSpeedChoice, 6> kScanSpeedChoices{{
    {"0.5 Seconds", std::chrono::milliseconds{500}},
    {"0.75 Seconds", std::chrono::milliseconds{750}},
    {"1 Second", std::chrono::milliseconds{1000}},
    {"1.5 Seconds", std::chrono::milliseconds{1500}},
    {"2 Seconds", std::chrono::milliseconds{2000}},
    {"3 Seconds", std::chrono::milliseconds{3000}},
}};

// The menu entry to tick for a stored interval; nullptr when the file holds
// an interval the menu does not offer (valid, but no entry is ticked).
const ScanSpeedChoice* scanSpeedChoiceFor(std::chrono::milliseconds interval);

}  // namespace quorvane
