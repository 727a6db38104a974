// SPDX-License-Identifier: GPL-3.0-or-later
// The "Key to Size" box: whatever is typed there picks at most something that
// exists. Properties: a single key is a key of the keyboard; the short-name
// conversion hands back what it left in the caller's text and does nothing the
// second time; resolving the converted text picks the same thing; letter case
// never matters for "ALL".
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "keyboard/key_table.h"
#include "layout/key_selector.h"

namespace quorvane {
namespace {

std::string asciiUpper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

}  // namespace
}  // namespace quorvane

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvane;
    using Kind = KeySelection::Kind;
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    const KeySelection selection = ResolveKeySelection(input);
    if (selection.kind == Kind::OneKey) {
        FUZZ_CHECK(keyExists(selection.index));
    } else {
        FUZZ_CHECK(selection.index == -1);
    }
    if (input.empty()) FUZZ_CHECK(selection.kind == Kind::NoKey);
    if (asciiUpper(input) == "ALL") FUZZ_CHECK(selection.kind == Kind::AllKeys);

    std::string converted(input);
    const std::string returned = expandShortKeyName(converted);
    FUZZ_CHECK(returned == converted);
    std::string again = converted;
    FUZZ_CHECK(expandShortKeyName(again) == converted);
    FUZZ_CHECK(ResolveKeySelection(converted) == selection);
    return 0;
}
