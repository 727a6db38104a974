// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a click on a suggestion types: the rest of the word and one space.
// Pure rules.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

inline constexpr std::size_t kSuggestionCount = 5;

// The rest of `suggestion` after the `typedPart` of it, plus one space. The
// letters typed stay as they are; the rest keeps the suggestion's spelling,
// in capitals when Caps Lock is on or the typed part is all capitals with two
// letters or more. Nothing when the suggestion does not start with the typed
// part (letter case aside).
std::optional<std::string> completionText(std::string_view typedPart, std::string_view suggestion, bool capsLock);

// `text` in the key sender's notation, every character on its own ("{a}{+}{ }"),
// so no character is read as a modifier prefix. Nothing when the notation has
// no way to type one of them (a brace, a control character).
std::optional<std::string> keySequenceFor(std::string_view text);

// The suggestions a strip can offer for the word being typed: those a pick
// can complete and type, each once (letter case aside), at most `count`,
// each spelt exactly as its pick will type it: the typed part as typed, the
// rest as completionText gives it ("Th" shows "Them", "THE" shows "THEY",
// Caps Lock shows capitals). A new word begins with a capital at the start
// of a sentence; "i" is always "I", "i'm" "I'm" (isPronounI).
// Whether `word` is the pronoun I, alone or contracted ("i", "i'm", "i'll"),
// which presage's lower-case data spells with a small letter.
bool isPronounI(std::string_view word);

std::vector<std::string> pickableSuggestions(std::string_view typedPart, const std::vector<std::string>& words,
                                             std::size_t count = kSuggestionCount, bool sentenceStart = false,
                                             bool capsLock = false);

}  // namespace quorvane
