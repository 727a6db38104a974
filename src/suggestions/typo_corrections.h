// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Words a mis-click may have meant: when what was typed of a word matches no
// suggestion, a letter was likely hit on a key next to the intended one.
// Pure rules; the candidates come from the word model and a spell checker.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

// The letters next to `letter` on a US QWERTY keyboard (same row and the rows
// above and below, which are staggered); empty for anything else.
std::string_view neighbourKeys(char letter);

// Every spelling of `typed` with exactly one letter swapped for a key next to
// it, in order of position, then of the key table. Letter case is kept.
std::vector<std::string> neighbourKeyVariants(std::string_view typed);

// How many letters of `typed` were hit on a neighbour of the letter at the same
// place in `intended` (letter case aside); -1 when they differ otherwise or
// `intended` is shorter than `typed`. Letters of `intended` past `typed` count
// as not typed yet.
int neighbourSlips(std::string_view typed, std::string_view intended);

// The words to offer for a mistyped `typed`, best first, at most `count`:
// `completions` (words the model completes a neighbour-key variant to, most
// likely first) with one slipped key, then `spellings` (a spell checker's
// suggestions, best first) with one slipped key (names only when `typed`
// starts with a capital), then the other spellings.
// Each word once, letter case aside; never `typed` itself.
std::vector<std::string> rankCorrections(std::string_view typed, const std::vector<std::string>& completions,
                                         const std::vector<std::string>& spellings, std::size_t count);

// The corrections a strip can offer for the mistyped `typed`: rankCorrections's
// words that type as one word (an apostrophe allowed, as in "don't"), each
// spelt as its pick will type it: in capitals when Caps Lock is on or `typed`
// is all capitals (two letters or more), with a capital first when `typed`
// starts with one; "i" is "I". At most `count`.
std::vector<std::string> pickableCorrections(std::string_view typed, const std::vector<std::string>& completions,
                                             const std::vector<std::string>& spellings, std::size_t count,
                                             bool capsLock = false);

// What a pick of a correction sends: Backspaces for every typed letter, then
// the word and one space.
struct CorrectionPick {
    std::size_t backspaces = 0;
    std::string text;
};
CorrectionPick correctionPick(std::string_view typed, std::string_view word);

// What a click on the shown word `shown` sends after `typed` of the word, in
// the key sender's notation: the rest of the word when `shown` completes the
// typed part (completionText), else, for a correction, a Backspace for every
// typed character and then the word; a space after either. Nothing when no
// key types one of its characters.
std::optional<std::string> pickKeys(std::string_view typed, std::string_view shown, bool capsLock);

}  // namespace quorvane
