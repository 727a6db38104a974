// SPDX-License-Identifier: GPL-3.0-or-later
// The key-sequence notation handed to the key sender.
// Properties: any text parses; every stroke is a typeable character, a
// known key or a physical key's name; there are never more strokes than closing braces; and the strokes
// written back in the notation parse to exactly the same strokes.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "common/key_sequence.h"

namespace quorvane {
namespace {

bool isTypeable(char32_t c) {
    const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0);
    const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
    return !control && !surrogate && c <= 0x10FFFF;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string notationOf(const std::vector<KeyStroke>& strokes) {
    std::string text;
    for (const KeyStroke& stroke : strokes) {
        if (stroke.shift) text += '+';
        if (stroke.ctrl) text += '^';
        if (stroke.alt) text += '%';
        if (stroke.altGr) text += '&';
        if (stroke.super) text += '#';
        text += '{';
        switch (stroke.kind) {
        case KeyStroke::Kind::Character: appendUtf8(text, stroke.character); break;
        case KeyStroke::Kind::Named: text += nameOf(stroke.key); break;
        case KeyStroke::Kind::Physical:
            text += '<';
            text += textOf(stroke.physicalKey);
            text += '>';
            break;
        }
        text += '}';
    }
    return text;
}

}  // namespace
}  // namespace quorvane

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvane;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::vector<KeyStroke> strokes = parseKeySequence(input);

    FUZZ_CHECK(strokes.size() <= static_cast<std::size_t>(std::ranges::count(input, '}')));
    for (const KeyStroke& stroke : strokes) {
        if (stroke.kind == KeyStroke::Kind::Character) {
            FUZZ_CHECK(isTypeable(stroke.character));
            // Braces delimit items, so no item can stand for one.
            FUZZ_CHECK(stroke.character != U'{' && stroke.character != U'}');
        } else if (stroke.kind == KeyStroke::Kind::Named) {
            FUZZ_CHECK(!nameOf(stroke.key).empty());
            FUZZ_CHECK(namedKeyFromName(nameOf(stroke.key)) == stroke.key);
        } else {
            FUZZ_CHECK(physicalKeyNameFromText(textOf(stroke.physicalKey)) == stroke.physicalKey);
        }
    }
    FUZZ_CHECK(parseKeySequence(notationOf(strokes)) == strokes);
    return 0;
}
