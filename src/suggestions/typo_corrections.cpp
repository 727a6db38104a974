// SPDX-License-Identifier: GPL-3.0-or-later
#include "suggestions/typo_corrections.h"

#include <algorithm>
#include <array>
#include <cctype>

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

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool sameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return lower(x) == lower(y);
           });
}

}  // namespace

std::string_view neighbourKeys(char letter) {
    const char c = lower(letter);
    if (c < 'a' || c > 'z') return {};
    return kNeighbours[static_cast<std::size_t>(c - 'a')];
}

std::vector<std::string> neighbourKeyVariants(std::string_view typed) {
    std::vector<std::string> variants;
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
    const auto offer = [&](const std::string& word) {
        if (ranked.size() >= count || word.empty() || sameLetters(word, typed)) return;
        const bool known = std::ranges::any_of(ranked, [&](const std::string& r) { return sameLetters(r, word); });
        if (!known) ranked.push_back(word);
    };
    for (const std::string& word : completions) {
        if (neighbourSlips(typed, word) == 1) offer(word);
    }
    for (const std::string& word : spellings) {
        if (neighbourSlips(typed, word) == 1) offer(word);
    }
    for (const std::string& word : spellings) offer(word);
    return ranked;
}

CorrectionPick correctionPick(std::string_view typed, std::string_view word) {
    // One Backspace per character, not per byte.
    const auto characters = static_cast<std::size_t>(
        std::ranges::count_if(typed, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    return {characters, std::string(word) + ' '};
}

}  // namespace quorvane
