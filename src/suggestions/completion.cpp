// SPDX-License-Identifier: GPL-3.0-or-later
#include "suggestions/completion.h"

#include <algorithm>

#include "common/ascii.h"
#include "suggestions/word_breaks.h"

namespace quorvane {
namespace {

// Turns raw suggestions into words a strip can show and into the keys that type them.
// pickableSuggestions filters and respells the words through completionText, so what is shown
// matches what a pick types, and keySequenceFor both tests a word and writes its keys. Letter case
// is compared and changed for ASCII letters only.
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equalsIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

bool isAllCapitals(std::string_view word) {
    int capitals = 0;
    for (const char c : word) {
        if (c >= 'a' && c <= 'z') return false;
        if (c >= 'A' && c <= 'Z') ++capitals;
    }
    // One capital may just begin a sentence, so "T" keeps the rest in small letters while "TH"
    // turns "them" into "THEM". Other characters neither count nor disqualify.
    return capitals >= 2;
}

}  // namespace

std::optional<std::string> completionText(std::string_view typedPart, std::string_view suggestion, bool capsLock) {
    if (!startsWithIgnoringCase(suggestion, typedPart)) return std::nullopt;
    std::string rest{suggestion.substr(typedPart.size())};
    if (capsLock || isAllCapitals(typedPart)) rest = asciiUpper(rest);
    rest.push_back(' ');
    return rest;
}

bool isPronounI(std::string_view word) { return word == "i" || word.starts_with("i'"); }

std::optional<std::string> keySequenceFor(std::string_view text) {
    std::string sequence;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto lead = static_cast<unsigned char>(text[pos]);
        if (lead < 0x20 || lead == 0x7F || lead == '{' || lead == '}') return std::nullopt;
        std::size_t length = 1;
        // UTF-8 continuation bytes have the form 10xxxxxx; they stay with their lead byte, so a
        // two-byte "é" ends up inside one pair of braces.
        while (pos + length < text.size() && (static_cast<unsigned char>(text[pos + length]) & 0xC0) == 0x80) {
            ++length;
        }
        sequence.push_back('{');
        sequence.append(text.substr(pos, length));
        sequence.push_back('}');
        pos += length;
    }
    return sequence;
}

std::vector<std::string> pickableSuggestions(std::string_view typedPart, const std::vector<std::string>& words,
                                             std::size_t count, bool sentenceStart, bool capsLock) {
    std::vector<std::string> offered;
    for (const std::string& word : words) {
        if (offered.size() >= count) break;
        const bool usable =
            startsWithIgnoringCase(word, typedPart) && isOneWord(word) && keySequenceFor(word).has_value();
        const bool seen =
            std::ranges::any_of(offered, [&word](const std::string& o) { return equalsIgnoringAsciiCase(o, word); });
        if (!usable || seen) continue;
        std::string shown = word;
        if (sentenceStart || isPronounI(shown)) shown[0] = asciiUpper(shown[0]);
        // What the pick types: the letters typed, then the completion's rest.
        const std::string rest = completionText(typedPart, shown, capsLock).value_or(" ");
        shown = std::string(typedPart) + rest.substr(0, rest.size() - 1);
        offered.push_back(std::move(shown));
    }
    return offered;
}

}  // namespace quorvane
