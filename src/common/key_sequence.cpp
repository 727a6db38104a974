// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/key_sequence.h"
#include "common/ascii.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace quorvane {
namespace {

// Turns text such as "+{a}{ENTER}" into key strokes and translates between key names and their
// values. The parser walks the text once, collecting prefix symbols as modifiers until a braced
// item arrives, then hands the text between the braces to a helper that tries a single character,
// a named key and a physical key in that order. Input that makes no sense is skipped rather than
// reported, so a caller gets the strokes that could be read. Both directions of the name lookup
// search one constant table, which keeps them in agreement.
struct NamedKeyEntry {
    std::string_view name;
    NamedKey key;
};

// Both lookups take the first match, so names must stay unique even when case is ignored. Each
// name has at least two characters; a one-character name would never be found in a sequence,
// because single characters are tried first.
constexpr std::array kNamedKeys{
    NamedKeyEntry{"BACKSPACE", NamedKey::Backspace},
    NamedKeyEntry{"TAB", NamedKey::Tab},
    NamedKeyEntry{"CAPSLOCK", NamedKey::CapsLock},
    NamedKeyEntry{"ENTER", NamedKey::Enter},
    NamedKeyEntry{"DOWN", NamedKey::Down},
    NamedKeyEntry{"LEFT", NamedKey::Left},
    NamedKeyEntry{"RIGHT", NamedKey::Right},
    NamedKeyEntry{"UP", NamedKey::Up},
    NamedKeyEntry{"DEL", NamedKey::Delete},
    NamedKeyEntry{"END", NamedKey::End},
    NamedKeyEntry{"PGDN", NamedKey::PageDown},
    NamedKeyEntry{"INSERT", NamedKey::Insert},
    NamedKeyEntry{"HOME", NamedKey::Home},
    NamedKeyEntry{"PGUP", NamedKey::PageUp},
    NamedKeyEntry{"ESC", NamedKey::Escape},
    NamedKeyEntry{"F1", NamedKey::F1},
    NamedKeyEntry{"F2", NamedKey::F2},
    NamedKeyEntry{"F3", NamedKey::F3},
    NamedKeyEntry{"F4", NamedKey::F4},
    NamedKeyEntry{"F5", NamedKey::F5},
    NamedKeyEntry{"F6", NamedKey::F6},
    NamedKeyEntry{"F7", NamedKey::F7},
    NamedKeyEntry{"F8", NamedKey::F8},
    NamedKeyEntry{"F9", NamedKey::F9},
    NamedKeyEntry{"F10", NamedKey::F10},
    NamedKeyEntry{"F11", NamedKey::F11},
    NamedKeyEntry{"F12", NamedKey::F12},
    NamedKeyEntry{"SCROLLLOCK", NamedKey::ScrollLock},
    NamedKeyEntry{"BREAK", NamedKey::Break},
    NamedKeyEntry{"NUMLOCK", NamedKey::NumLock},
    NamedKeyEntry{"PRTSC", NamedKey::PrintScreen},
    NamedKeyEntry{"SUPER", NamedKey::Super},
    NamedKeyEntry{"MENU", NamedKey::Menu},
};
// Relies on the enumerators counting up from 0 to kLastNamedKey. A new last key therefore needs
// its table entry and a new kLastNamedKey together, or the build stops here.
static_assert(kNamedKeys.size() == static_cast<std::size_t>(kLastNamedKey) + 1,
              "every named key needs exactly one name");

constexpr char kOpen = '{';

// The member pointer lets one loop set whichever flag belongs to a symbol.
struct PrefixModifier {
    char symbol;
    bool KeyStroke::*flag;
};
// These symbols act as prefixes only outside braces: "{+}" is the plus character and "+{+}" is
// plus with Shift.
constexpr std::array kPrefixes{
    PrefixModifier{'+', &KeyStroke::shift}, PrefixModifier{'^', &KeyStroke::ctrl},
    PrefixModifier{'%', &KeyStroke::alt},   PrefixModifier{'&', &KeyStroke::altGr},
    PrefixModifier{'#', &KeyStroke::super},
};

// The one code point `text` consists of; nothing when it holds more, less,
// broken UTF-8 or a control character (those have no key to type them).
std::optional<char32_t> singleCodePoint(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const auto lead = static_cast<std::uint8_t>(text[0]);
    std::size_t length = 0;
    char32_t value = 0;
    char32_t smallestForLength = 0;  // rejects overlong encodings
    if (lead < 0x80) {
        length = 1;
        value = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        // "é" is the bytes C3 A9: the lead leaves 3, and the loop below makes (3 << 6) | 0x29 =
        // 0xE9.
        length = 2;
        value = lead & 0x1F;
        smallestForLength = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
        smallestForLength = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
        smallestForLength = 0x10000;
    } else {
        // A continuation byte (0x80 to 0xBF) or 0xF8 and above cannot begin a character.
        return std::nullopt;
    }
    // Checked before the loop, so it cannot read past the end. It also sends "DEL" on to the name
    // lookup: 'D' announces one byte, but there are three.
    if (text.size() != length) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        const auto continuation = static_cast<std::uint8_t>(text[i]);
        if ((continuation & 0xC0) != 0x80) return std::nullopt;
        value = (value << 6) | (continuation & 0x3F);
    }
    const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    const bool control = value < 0x20 || (value >= 0x7F && value < 0xA0);
    // C0 AF, for example, decodes to 0x2F, which is below 0x80 and so overlong. F4 90 80 80 gives
    // 0x110000, past the last code point.
    if (value < smallestForLength || surrogate || value > 0x10FFFF || control) return std::nullopt;
    return value;
}

// What the text between the braces stands for, if anything.
std::optional<KeyStroke> strokeForBody(std::string_view body) {
    KeyStroke stroke;
    if (const auto character = singleCodePoint(body)) {
        stroke.kind = KeyStroke::Kind::Character;
        stroke.character = *character;
        return stroke;
    }
    if (const auto key = namedKeyFromName(body)) {
        stroke.kind = KeyStroke::Kind::Named;
        stroke.key = *key;
        return stroke;
    }
    // The size test keeps "<>" out; a lone "<" has already been taken as a character.
    if (body.size() > 2 && body.front() == '<' && body.back() == '>') {
        if (const auto name = physicalKeyNameFromText(body.substr(1, body.size() - 2))) {
            stroke.kind = KeyStroke::Kind::Physical;
            stroke.physicalKey = *name;
            return stroke;
        }
    }
    return std::nullopt;
}

bool isKeyNameCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '-';
}

}  // namespace

// Case is kept, unlike in named keys. The array starts zeroed, so a shorter name is padded with
// '\0', while one that fills it has no terminator.
std::optional<PhysicalKeyName> physicalKeyNameFromText(std::string_view text) {
    PhysicalKeyName name{};
    if (text.empty() || text.size() > name.size()) return std::nullopt;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!isKeyNameCharacter(text[i])) return std::nullopt;
        name[i] = text[i];
    }
    return name;
}

// Without a '\0' the search ends at the array's end, which gives the full length. The result
// points into name, so name must outlive it.
std::string_view textOf(const PhysicalKeyName& name) {
    const auto end = std::ranges::find(name, '\0');
    return {name.data(), static_cast<std::size_t>(end - name.begin())};
}

std::optional<NamedKey> namedKeyFromName(std::string_view name) {
    const auto entry = std::ranges::find_if(
        kNamedKeys, [name](const NamedKeyEntry& e) { return equalsIgnoringAsciiCase(e.name, name); });
    if (entry == kNamedKeys.end()) return std::nullopt;
    return entry->key;
}

// Empty for a value outside the table; otherwise the view is of a string literal and stays valid.
std::string_view nameOf(NamedKey key) {
    const auto entry = std::ranges::find(kNamedKeys, key, &NamedKeyEntry::key);
    return entry == kNamedKeys.end() ? std::string_view{} : entry->name;
}

std::vector<KeyStroke> parseKeySequence(std::string_view text) {
    std::vector<KeyStroke> strokes;
    parseKeySequence(text, strokes);
    return strokes;
}

// Replaces what strokes held; a caller can pass the same vector again and reuse its storage.
// "+^{a}{DEL}" gives a with Shift and Ctrl, then Delete without modifiers.
void parseKeySequence(std::string_view text, std::vector<KeyStroke>& strokes) {
    strokes.clear();
    KeyStroke modifiers;  // prefixes seen since the last item
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char c = text[pos];
        if (const auto prefix = std::ranges::find(kPrefixes, c, &PrefixModifier::symbol); prefix != kPrefixes.end()) {
            // Setting a flag twice changes nothing, so "++{a}" equals "+{a}", and the order of
            // prefixes does not matter.
            modifiers.*(prefix->flag) = true;
            ++pos;
            continue;
        }
        if (c != kOpen) {
            // Stray text between items: drop it together with any prefixes.
            modifiers = {};
            ++pos;
            continue;
        }
        const std::size_t bodyStart = pos + 1;
        // Stopping at either brace means a body never contains one.
        const std::size_t end = text.find_first_of("{}", bodyStart);
        if (end == std::string_view::npos) break;  // unterminated: nothing left to type
        if (text[end] == kOpen) {
            // "{ab{c}": the first item never closed; resume at the next brace.
            modifiers = {};
            pos = end;
            continue;
        }
        if (auto stroke = strokeForBody(text.substr(bodyStart, end - bodyStart))) {
            stroke->shift = modifiers.shift;
            stroke->ctrl = modifiers.ctrl;
            stroke->alt = modifiers.alt;
            stroke->altGr = modifiers.altGr;
            stroke->super = modifiers.super;
            strokes.push_back(*stroke);
        }
        // Also reached when the body meant nothing, so in "+{FOO}{a}" the Shift is dropped with
        // FOO and a is plain.
        modifiers = {};
        pos = end + 1;
    }
}

}  // namespace quorvane
