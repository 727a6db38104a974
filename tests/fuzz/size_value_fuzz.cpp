// SPDX-License-Identifier: GPL-3.0-or-later
// The numeric rule of the sizing boxes.
// Properties: a text that yields a size is numeric; a numeric text is one the
// C library reads whole; and the size is the C library's correctly rounded
// float, bit for bit (sign of zero included), except that a value too small
// for a float may read as zero and one too large yields nothing.
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "layout/size_value.h"

namespace quorvane {
namespace {

std::string_view withoutBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace
}  // namespace quorvane

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvane;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const bool numeric = isNumeric(input);
    const std::optional<float> value = sizeFromText(input);

    if (value) FUZZ_CHECK(numeric);
    if (value) FUZZ_CHECK(std::isfinite(*value));
    if (!numeric) return 0;

    // The reference reader: strtof in the "C" locale this process runs in.
    const std::string body(withoutBlanks(input));
    char* end = nullptr;
    errno = 0;
    const float reference = std::strtof(body.c_str(), &end);
    const int referenceError = errno;
    FUZZ_CHECK(end == body.c_str() + body.size());

    if (referenceError == 0) {
        FUZZ_CHECK(value && sameBits(*value, reference));
    } else if (std::isinf(reference)) {
        FUZZ_CHECK(!value);
    } else {
        // Underflow: zero of the right sign, or the same tiny value.
        FUZZ_CHECK(value &&
                   (sameBits(*value, reference) || (*value == 0 && std::signbit(*value) == std::signbit(reference))));
    }
    return 0;
}
