// SPDX-License-Identifier: GPL-3.0-or-later
#include "layout/size_value.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

namespace quorvane {
namespace {

// Checks how a typed size becomes a float and which floats a window accepts as a size. One table
// drives the text side: each row goes through isNumeric and sizeFromText, which may differ, since
// "1e39" is numeric but has no float value. The table is run in the locale the test finds and
// again under one with a decimal comma, so reading must not follow setlocale. Range is judged
// apart: "-7" reads well as text, and negative sizes are refused only by isAcceptableSize.
struct TextCase {
    std::string_view text;
    bool numeric;
    std::optional<float> value;  // nullopt: refused by sizeFromText
};

constexpr float kInf = std::numeric_limits<float>::infinity();

// "16777217" is 2^24 + 1, halfway between two floats, and rounds to the even one, 16777216.
// "0e99999999" is zero however large its exponent, so a big exponent alone must not cause a
// refusal.
const TextCase kTexts[] = {
    {"0", true, 0.0f},
    {"1440", true, 1440.0f},
    {"  1440  ", true, 1440.0f},
    {"\t12\t", true, 12.0f},
    {"+7", true, 7.0f},
    {"-7", true, -7.0f},
    {"1.5", true, 1.5f},
    {".5", true, 0.5f},
    {"5.", true, 5.0f},
    {"-.25", true, -0.25f},
    {"1e3", true, 1000.0f},
    {"1E3", true, 1000.0f},
    {"2.5e+2", true, 250.0f},
    {"25e-1", true, 2.5f},
    {"007", true, 7.0f},
    {"0.1", true, 0.1f},
    {"16777217", true, 16777216.0f},
    {"1e39", true, std::nullopt},  // numeric, but past what a float holds
    {"-1e39", true, std::nullopt},
    {"1e99999999999999999999", true, std::nullopt},
    {"1e-60", true, 0.0f},  // too small to tell from zero
    {"0e99999999", true, 0.0f},
    {"", false, std::nullopt},
    {"   ", false, std::nullopt},
    {".", false, std::nullopt},
    {"-", false, std::nullopt},
    {"+", false, std::nullopt},
    {"abc", false, std::nullopt},
    {"1,5", false, std::nullopt},
    {"1.2.3", false, std::nullopt},
    {"--1", false, std::nullopt},
    {"+-1", false, std::nullopt},
    {"- 1", false, std::nullopt},
    {"1 2", false, std::nullopt},
    {"0x10", false, std::nullopt},
    {"inf", false, std::nullopt},
    {"nan", false, std::nullopt},
    {"1e", false, std::nullopt},
    {"1e+", false, std::nullopt},
    {"e5", false, std::nullopt},
    {"1.5e2.5", false, std::nullopt},
    {"12px", false, std::nullopt},
};

void expectReadsAsTable() {
    for (const auto& c : kTexts) {
        EXPECT_EQ(isNumeric(c.text), c.numeric) << '"' << c.text << '"';
        const auto value = sizeFromText(c.text);
        // A mismatch here returns from this function and skips the rows after it; the dereference
        // below needs both sides to agree.
        ASSERT_EQ(value.has_value(), c.value.has_value()) << '"' << c.text << '"';
        if (value) {
            EXPECT_EQ(*value, *c.value) << '"' << c.text << '"';
        }
    }
}

TEST(SizeValue, TextsReadAsNumbersOnlyInThisForm) { expectReadsAsTable(); }

// Puts back the numeric locale the test found.
class NumericLocaleGuard {
public:
    // A later setlocale call may overwrite the string this one returns, so the name is copied.
    NumericLocaleGuard() : saved_(std::setlocale(LC_NUMERIC, nullptr)) {}
    ~NumericLocaleGuard() { std::setlocale(LC_NUMERIC, saved_.c_str()); }
    // A copy would put the locale back a second time, at the wrong moment.
    NumericLocaleGuard(const NumericLocaleGuard&) = delete;
    NumericLocaleGuard& operator=(const NumericLocaleGuard&) = delete;

private:
    std::string saved_;
};

TEST(SizeValue, DecimalPointIsTheSameUnderACommaLocale) {
    // Made before the switch, so the old locale returns even when the assertion below leaves the
    // test early.
    const NumericLocaleGuard guard;
    bool switched = false;
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "fr_FR"}) {
        if (std::setlocale(LC_NUMERIC, name)) {
            switched = true;
            break;
        }
    }
    // ./test generates de_DE.UTF-8, so a missing locale is a broken set-up, not a reason to skip.
    ASSERT_TRUE(switched) << "no comma-decimal locale installed";
    expectReadsAsTable();
}

TEST(SizeValue, NegativeZeroKeepsItsSign) {
    const auto value = sizeFromText("-1e-60");
    ASSERT_TRUE(value);
    // Zero and negative zero compare equal, so this passes for both; only signbit tells them
    // apart.
    EXPECT_EQ(*value, 0.0f);
    EXPECT_TRUE(std::signbit(*value));
}

TEST(SizeValue, WindowRefusesNegativeUnboundedAndOversizedSizes) {
    EXPECT_EQ(kLargestSizeTwips, 491505.0f);
    // The limit itself is accepted and the very next float above it is not. NaN is false in every
    // ordering comparison, so a check that only asks "below zero or above the limit" would let it
    // through.
    const std::pair<float, bool> cases[] = {
        {0.0f, true},
        {15.0f, true},
        {7200.5f, true},
        {kLargestSizeTwips, true},
        {std::nextafter(kLargestSizeTwips, kInf), false},
        {491520.0f, false},
        {-0.5f, false},
        {-15.0f, false},
        {kInf, false},
        {-kInf, false},
        {std::numeric_limits<float>::quiet_NaN(), false},
    };
    for (const auto& [twips, acceptable] : cases) EXPECT_EQ(isAcceptableSize(twips), acceptable) << twips;
}

}  // namespace
}  // namespace quorvane
