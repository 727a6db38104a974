// SPDX-License-Identifier: GPL-3.0-or-later
#include "suggestions/typo_corrections.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>

#include "common/ascii.h"
#include "suggestions/completion.h"
#include "suggestions/word_breaks.h"

namespace quorvane {
namespace {

// Each row sits half a key right of the one above, so a key touches the keys
// at its own index and the one before in the row below, and at its own index
// and the one after in the row above.
constexpr std::array<std::string_view, 26> kNeighbours = {
    "qwsz",    // a
    "vghn",    // b
    "xdfv",    // c
    "serfcx",  // d
    "wsdr",    // e
    "drtgvc",  // f
    "ftyhbv",  // g
    "gyujnb",  // h
    "ujko",    // i
    "huikmn",  // j
    "jiolm",   // k
    "kop",     // l
    "njk",     // m
    "bhjm",    // n
    "iklp",    // o
    "ol",      // p
    "wa",      // q
    "edft",    // r
    "awedxz",  // s
    "rfgy",    // t
    "yhji",    // u
    "cfgb",    // v
    "qase",    // w
    "zsdc",    // x
    "tghu",    // y
    "asx",     // z
};

// The cast to unsigned char matters: a UTF-8 byte above 0x7F may be a negative char, which
// std::tolower must not be given.
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool sameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

std::string_view neighbourKeys(char letter) {
    const char c = lower(letter);
    if (c < 'a' || c > 'z') return {};
    // The range check above keeps the index within 0 to 25, the table's bounds.
    return kNeighbours[static_cast<std::size_t>(c - 'a')];
}

std::vector<std::string> neighbourKeyVariants(std::string_view typed) {
    std::vector<std::string> variants;
    // A character without neighbours, such as an apostrophe or a UTF-8 byte, adds no variant.
    // "hte" gives 6 + 4 + 4 = 14, one for each neighbour of h, t and e.
    for (std::size_t i = 0; i < typed.size(); ++i) {
        const bool upper = std::isupper(static_cast<unsigned char>(typed[i])) != 0;
        for (const char neighbour : neighbourKeys(typed[i])) {
            std::string variant(typed);
            variant[i] = upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(neighbour))) : neighbour;
            variants.push_back(std::move(variant));
        }
    }
    return variants;
}

int neighbourSlips(std::string_view typed, std::string_view intended) {
    // Only the length of `typed` is compared, so a longer `intended` still matches as a word in
    // progress. "hwllo" against "hello" gives 1, since w is next to e; "hte" against "the" gives
    // -1, since h is not next to t.
    if (intended.size() < typed.size()) return -1;
    int slips = 0;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        const char t = lower(typed[i]);
        const char w = lower(intended[i]);
        if (t == w) continue;
        if (neighbourKeys(w).find(t) == std::string_view::npos) return -1;
        ++slips;
    }
    return slips;
}

std::vector<std::string> rankCorrections(std::string_view typed, const std::vector<std::string>& completions,
                                         const std::vector<std::string>& spellings, std::size_t count) {
    std::vector<std::string> ranked;
    // Every pass below adds words through here, which keeps the limit and the uniqueness in one
    // place. The first spelling offered wins: after "hello", a later "Hello" is dropped.
    const auto offer = [&](const std::string& word) {
        if (ranked.size() >= count || word.empty() || sameLetters(word, typed)) return;
        const bool known = std::ranges::any_of(ranked, [&](const std::string& r) { return sameLetters(r, word); });
        if (!known) ranked.push_back(word);
    };
    for (const std::string& word : completions) {
        if (neighbourSlips(typed, word) == 1) offer(word);
    }
    // A name the typed word merely resembles ("hte", "Ute") does not jump
    // ahead of the spell checker's own order.
    const bool typedCapital = !typed.empty() && std::isupper(static_cast<unsigned char>(typed[0]));
    for (const std::string& word : spellings) {
        // For "hte", "Ute" is one slip away (h is next to u) but is held back here; the last pass
        // still offers it at its place in the spell checker's order.
        const bool name = !word.empty() && std::isupper(static_cast<unsigned char>(word[0])) && !typedCapital;
        if (!name && neighbourSlips(typed, word) == 1) offer(word);
    }
    // Goes over the whole list again and relies on `offer` to skip what the pass above already
    // took.
    for (const std::string& word : spellings) offer(word);
    return ranked;
}

std::vector<std::string> pickableCorrections(std::string_view typed, const std::vector<std::string>& completions,
                                             const std::vector<std::string>& spellings, std::size_t count,
                                             bool capsLock) {
    const auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    // A single capital is not enough to mean all capitals: "H" may just begin a capitalised word,
    // so it falls to `capitalFirst`, while "HW" gives words in capitals.
    const bool capitals = capsLock || (std::ranges::count_if(typed, isLetter) >= 2 &&
                                       std::ranges::none_of(typed, [](char c) { return c >= 'a' && c <= 'z'; }));
    const bool capitalFirst = !typed.empty() && typed[0] >= 'A' && typed[0] <= 'Z';
    std::vector<std::string> offered;
    // Ranks without a limit because the filter below may reject words; cutting to `count` first
    // could leave slots empty while usable words remain. `word` is a copy, so its case can be
    // changed in place.
    for (std::string word : rankCorrections(typed, completions, spellings, std::numeric_limits<std::size_t>::max())) {
        if (offered.size() >= count) break;
        // isOneWord also turns down an empty word, which makes word[0] below valid.
        if (!isOneWord(word) || !keySequenceFor(word)) continue;
        if (capitals) {
            word = asciiUpper(word);
        } else if (capitalFirst || isPronounI(word)) {
            word[0] = asciiUpper(word[0]);
        }
        // Changing the case creates no duplicates, as rankCorrections has already dropped words
        // that differ only in case.
        offered.push_back(std::move(word));
    }
    return offered;
}

// Counts the bytes that are not UTF-8 continuation bytes: "né" is three bytes but takes two
// Backspaces.
CorrectionPick correctionPick(std::string_view typed, std::string_view word) {
    // One Backspace per character, not per byte.
    const auto characters = static_cast<std::size_t>(
        std::ranges::count_if(typed, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    return {characters, std::string(word) + ' '};
}

std::optional<std::string> pickKeys(std::string_view typed, std::string_view shown, bool capsLock) {
    // Completion is tried first, so nothing is erased when the shown word merely continues the
    // typed part. For "hwllo" and "hello" there is no such rest, and the keys are five Backspaces
    // followed by "hello" and a space.
    if (const auto rest = completionText(typed, shown, capsLock)) return keySequenceFor(*rest);
    const CorrectionPick pick = correctionPick(typed, shown);
    const auto word = keySequenceFor(pick.text);
    // Leaves before any Backspace is written, so a word that cannot be typed does not cost the
    // user the typed letters.
    if (!word) return std::nullopt;
    std::string keys;
    for (std::size_t i = 0; i < pick.backspaces; ++i) keys += "{BACKSPACE}";
    return keys + *word;
}

}  // namespace quorvane
