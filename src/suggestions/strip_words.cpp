// SPDX-License-Identifier: GPL-3.0-or-later
#include "suggestions/strip_words.h"

#include <algorithm>

#include "suggestions/completion.h"
#include "suggestions/typo_corrections.h"

namespace quorvane {
namespace {

// Fewer letters say too little to guess from; a longer word makes too many
// variants to ask the predictor about on every click.
constexpr std::size_t kFewestCorrectedLetters = 2;
constexpr std::size_t kLongestCorrectedWord = 24;

std::size_t letterCount(std::string_view word) {
    return static_cast<std::size_t>(
        std::ranges::count_if(word, [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }));
}

}  // namespace

std::vector<std::string> stripWords(const StripQuestion& question, WordPredictor& predictor, SpellChecker* spellChecker,
                                    const std::function<bool()>& superseded) {
    const std::string_view typed = question.partialWord;
    std::vector<std::string> words = pickableSuggestions(typed, predictor.predict(question.text, kSuggestionCount),
                                                         kSuggestionCount, question.sentenceStart, question.capsLock);
    // A word ending in an apostrophe is a contraction begun or a closing
    // quotation mark: no slip to correct, and "quoted'" must not become "quoted".
    if (!words.empty() || letterCount(typed) < kFewestCorrectedLetters || typed.size() > kLongestCorrectedWord ||
        !question.text.ends_with(typed) || typed.ends_with('\'')) {
        return words;
    }
    // The model's completions of every variant, the best of each variant
    // first, then the second best of each, and so on.
    const std::string before = question.text.substr(0, question.text.size() - typed.size());
    std::vector<std::vector<std::string>> perVariant;
    for (const std::string& variant : neighbourKeyVariants(typed)) {
        if (superseded && superseded()) return {};
        perVariant.push_back(
            pickableSuggestions(variant, predictor.predict(before + variant, kSuggestionCount), kSuggestionCount));
    }
    std::vector<std::string> completions;
    for (std::size_t rank = 0; rank < kSuggestionCount; ++rank) {
        for (const auto& variantWords : perVariant) {
            if (rank < variantWords.size()) completions.push_back(variantWords[rank]);
        }
    }
    const std::vector<std::string> spellings = spellChecker ? spellChecker->suggest(typed) : std::vector<std::string>{};
    return pickableCorrections(typed, completions, spellings, kSuggestionCount, question.capsLock);
}

}  // namespace quorvane
