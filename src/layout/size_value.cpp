// SPDX-License-Identifier: GPL-3.0-or-later
#include "layout/size_value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace quorvane {
namespace {

// A numeric text taken apart: sign, the digits either side of the point and
// the exponent (saturated, so a thousand-digit exponent cannot overflow).
struct NumberParts {
    bool negative = false;
    std::string_view wholeDigits;
    std::string_view fractionDigits;
    std::int64_t exponent = 0;
    std::string_view body;  // the text without spaces and without a leading '+'
};

constexpr std::int64_t kExponentCap = 1'000'000;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::string_view takeDigits(std::string_view& text) {
    std::size_t count = 0;
    while (count < text.size() && isDigit(text[count])) ++count;
    const std::string_view digits = text.substr(0, count);
    text.remove_prefix(count);
    return digits;
}

std::optional<NumberParts> splitNumber(std::string_view text) {
    NumberParts parts;
    std::string_view rest = trimBlanks(text);
    // The number reader takes '-' but not '+', so the body keeps only a minus.
    if (!rest.empty() && rest.front() == '+') {
        rest.remove_prefix(1);
        parts.body = rest;
    } else if (!rest.empty() && rest.front() == '-') {
        parts.negative = true;
        parts.body = rest;
        rest.remove_prefix(1);
    } else {
        parts.body = rest;
    }

    parts.wholeDigits = takeDigits(rest);
    if (!rest.empty() && rest.front() == '.') {
        rest.remove_prefix(1);
        parts.fractionDigits = takeDigits(rest);
    }
    if (parts.wholeDigits.empty() && parts.fractionDigits.empty()) return std::nullopt;

    if (!rest.empty() && (rest.front() == 'e' || rest.front() == 'E')) {
        rest.remove_prefix(1);
        bool negativeExponent = false;
        if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
            negativeExponent = rest.front() == '-';
            rest.remove_prefix(1);
        }
        const std::string_view exponentDigits = takeDigits(rest);
        if (exponentDigits.empty()) return std::nullopt;
        for (const char digit : exponentDigits) {
            parts.exponent = std::min(parts.exponent * 10 + (digit - '0'), kExponentCap);
        }
        if (negativeExponent) parts.exponent = -parts.exponent;
    }
    if (!rest.empty()) return std::nullopt;
    return parts;
}

// Power of ten of the first significant digit, or nullopt for a zero value.
std::optional<std::int64_t> decimalOrder(const NumberParts& parts) {
    const std::size_t firstWhole = parts.wholeDigits.find_first_not_of('0');
    if (firstWhole != std::string_view::npos) {
        return static_cast<std::int64_t>(parts.wholeDigits.size() - firstWhole) - 1 + parts.exponent;
    }
    const std::size_t firstFraction = parts.fractionDigits.find_first_not_of('0');
    if (firstFraction == std::string_view::npos) return std::nullopt;
    return -static_cast<std::int64_t>(firstFraction) - 1 + parts.exponent;
}

}  // namespace

bool isNumeric(std::string_view text) { return splitNumber(text).has_value(); }

std::optional<float> sizeFromText(std::string_view text) {
    const auto parts = splitNumber(text);
    if (!parts) return std::nullopt;
    const float signedZero = parts->negative ? -0.0f : 0.0f;

    const auto order = decimalOrder(*parts);
    if (!order) return signedZero;

    float value = 0.0f;
    const char* const first = parts->body.data();
    const char* const last = first + parts->body.size();
    const auto [end, error] = std::from_chars(first, last, value);
    if (error == std::errc::result_out_of_range) {
        // Too large for a float is refused; too small to tell from zero is zero.
        if (*order >= 0) return std::nullopt;
        return signedZero;
    }
    if (error != std::errc{} || end != last || !std::isfinite(value)) return std::nullopt;
    return value;
}

bool isAcceptableSize(float twips) { return std::isfinite(twips) && twips >= 0.0f && twips <= kLargestSizeTwips; }

}  // namespace quorvane
