// SPDX-License-Identifier: GPL-3.0-or-later
#include "suggestions/strip_words.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "suggestions/engine/hunspell_spell_checker.h"

namespace quorvane {
namespace {

// Completes the word at the end of the context from a small vocabulary, as
// the model does: only words that start with what was typed, in its order.
class VocabularyPredictor final : public WordPredictor {
public:
    explicit VocabularyPredictor(std::vector<std::string> words) : words_(std::move(words)) {}
    std::vector<std::string> predict(std::string_view context, std::size_t count) override {
        ++calls;
        std::string partial(context.substr(context.find_last_of(' ') + 1));
        for (char& c : partial) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));  // as presage
        std::vector<std::string> found;
        for (const std::string& word : words_) {
            if (found.size() < count && word.starts_with(partial)) found.push_back(word);
        }
        return found;
    }
    int calls = 0;

private:
    std::vector<std::string> words_;
};

class FixedSpellChecker final : public SpellChecker {
public:
    explicit FixedSpellChecker(std::map<std::string, std::vector<std::string>> answers)
        : answers_(std::move(answers)) {}
    std::vector<std::string> suggest(std::string_view word) override {
        const auto it = answers_.find(std::string(word));
        return it == answers_.end() ? std::vector<std::string>{} : it->second;
    }

private:
    std::map<std::string, std::vector<std::string>> answers_;
};

struct StripCase {
    const char* text;
    const char* partial;
    std::vector<std::string> shown;
};

TEST(StripWords, CompletionsFirstAndCorrectionsOnlyWhenNoneAndTwoLettersTyped) {
    VocabularyPredictor model({"the", "they", "then", "to", "head", "heed"});
    FixedSpellChecker spelling({{"hte", {"the", "hate"}}, {"tge", {"tag"}}});
    const StripCase cases[] = {
        {"say th", "th", {"the", "they", "then"}},           // completions as before
        {"say tge", "tge", {"the", "they", "then", "tag"}},  // model words one slip away, then spellings
        {"say Tge", "Tge", {"The", "They", "Then"}},
        {"say hte", "hte", {"the", "hate"}},  // no neighbour slip: the spell checker's
        {"say hesd", "hesd", {"head", "heed"}},
        {"say q", "q", {}},  // one letter says too little
        {"say 42", "42", {}},
        {"say qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq",
         "qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq",
         {}},  // too long to guess
    };
    for (const StripCase& c : cases) {
        EXPECT_EQ(stripWords({c.text, c.partial}, model, &spelling), c.shown) << c.text;
    }
    // Without a dictionary the model's corrections still come.
    EXPECT_EQ(stripWords({"say tge", "tge"}, model, nullptr), (std::vector<std::string>{"the", "they", "then"}));
}

TEST(StripWords, ANewerQuestionStopsTheVariantsAtOnce) {
    VocabularyPredictor model({"the"});
    EXPECT_TRUE(stripWords({"tge", "tge"}, model, nullptr, [] { return true; }).empty());
    EXPECT_EQ(model.calls, 1);
}

TEST(StripWords, DebiansEnglishDictionaryCorrectsAndAMissingOneIsNone) {
    const std::unique_ptr<SpellChecker> hunspell = loadHunspellSpellChecker();
    ASSERT_NE(hunspell, nullptr) << "hunspell-en-us is in the set-up's packages";
    VocabularyPredictor model({});
    const std::vector<std::string> shown = stripWords({"hte", "hte"}, model, hunspell.get());
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "the");
    EXPECT_TRUE(hunspell->suggest(std::string(5000, 'x')).empty());
    hunspell->suggest("\xFF\xFE");  // bytes that are no UTF-8: no crash
    EXPECT_EQ(loadHunspellSpellChecker("/nonexistent/en_US.aff", "/nonexistent/en_US.dic"), nullptr);
}

}  // namespace
}  // namespace quorvane
