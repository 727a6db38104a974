// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanning/scan_options.h"

#include <algorithm>
#include <charconv>

namespace quorvane {
namespace {

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view kSpaces = " \t\r\n";
    const auto first = text.find_first_not_of(kSpaces);
    // Text of spaces alone has no first character to keep; substr() would throw on npos.
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(kSpaces);
    return text.substr(first, last - first + 1);
}

}  // namespace

ScanMode scanModeFromSetting(std::string_view stored) {
    if (stored == "1") return ScanMode::Automatic;
    if (stored == "2") return ScanMode::Step;
    return ScanMode::Off;
}

std::string scanModeSetting(ScanMode mode) { return std::to_string(static_cast<int>(mode)); }

std::chrono::milliseconds scanIntervalFromSetting(std::string_view stored) {
    const std::string_view text = trimmed(stored);
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is no digit, so "750ms" gives 750 without an
    // error and only the end check turns it down. A number too big for long long sets the error.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return kDefaultScanInterval;
    // Both limits are allowed. A value outside is not moved to the nearest one: 299 gives 1000,
    // not 300.
    if (value < kShortestScanInterval.count() || value > kLongestScanInterval.count()) return kDefaultScanInterval;
    return std::chrono::milliseconds{value};
}

std::string scanIntervalSetting(std::chrono::milliseconds interval) { return std::to_string(interval.count()); }

std::string scanKeyFromSetting(std::string_view stored, std::string_view fallback) {
    const std::string_view name = trimmed(stored);
    return std::string(name.empty() ? fallback : name);
}

const ScanSpeedChoice* scanSpeedChoiceFor(std::chrono::milliseconds interval) {
    // Only an exact match counts: 1500 finds "1.5 Seconds", 1200 finds nothing. The pointer leads
    // into the constant table, so it stays valid and the caller does not own it.
    const auto choice = std::ranges::find(kScanSpeedChoices, interval, &ScanSpeedChoice::interval);
    return choice != kScanSpeedChoices.end() ? &*choice : nullptr;
}

}  // namespace quorvane
