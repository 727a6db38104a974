// SPDX-License-Identifier: GPL-3.0-or-later
#include "suggestions/keystroke_savings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane {
namespace {

// Offers "cat" everywhere, and "sat" only right after "cat ": checks that the
// counter predicts from what was typed so far.
class FakePredictor final : public WordPredictor {
public:
    std::vector<std::string> predict(std::string_view context, std::size_t) override {
        contexts.emplace_back(context);
        if (context.ends_with("cat ")) return {"sat", "cat"};
        return {"cat"};
    }
    std::vector<std::string> contexts;
};

struct SavingsCase {
    const char* text;
    std::int64_t without;
    std::int64_t with;
    std::int64_t picks;
    bool smartPunctuation = true;
};

TEST(KeystrokeSavings, CountsAsAPersonClickingEveryCharacterWould) {
    const SavingsCase cases[] = {
        // At the start the strip offers "Cat", which is not "a" (nor "cat" later on).
        // a, space, pick "cat " (its space is the text's), pick "sat ", "." (takes the space back)
        {"a cat sat.", 10, 5, 2},
        // a, space, pick "cat ", "," (gives "cat, ": the text's space is typed), "a"
        {"a cat, a", 8, 5, 1},
        // the same with Smart Punctuation off: Backspace, ",", space
        {"a cat, a", 8, 7, 1, false},
        // a, space, pick "cat ", Backspace, "-", "a": only clause marks take the space back
        {"a cat-a", 7, 6, 1},
        // the mark's own space is not the text's: Backspace before the "a"
        {"a cat.a", 7, 6, 1},
        // a, space, "C" then pick "at " (the strip shows "Cat"), "dog" typed out
        {"a Cat dog", 9, 7, 1},
        // a blank line is one Enter (after a Backspace for the pick's space) and a new
        // start: "c" then pick; white space in a line is one space
        {"a cat\n\ncat   cat", 13, 8, 3},
        {"", 0, 0, 0},
    };
    for (const SavingsCase& c : cases) {
        SCOPED_TRACE(c.text);
        FakePredictor predictor;
        TypingOptions options;
        options.smartPunctuation = c.smartPunctuation;
        const KeystrokeCount count = countKeystrokes(c.text, predictor, options);
        EXPECT_EQ(count.withoutSuggestions, c.without);
        EXPECT_EQ(count.withSuggestions, c.with);
        EXPECT_EQ(count.picks, c.picks);
    }
}

// Offers "don't" from "d" on: a contraction is one word to pick.
class ContractionPredictor final : public WordPredictor {
public:
    std::vector<std::string> predict(std::string_view context, std::size_t) override {
        return context.ends_with('d') ? std::vector<std::string>{"don't"} : std::vector<std::string>{};
    }
};

TEST(KeystrokeSavings, AContractionIsOneWord) {
    ContractionPredictor predictor;
    // d, pick "on't " (its space is the text's), "." takes the space back
    const KeystrokeCount count = countKeystrokes("don't do.", predictor);
    EXPECT_EQ(count.words, 2);
    EXPECT_EQ(count.withoutSuggestions, 9);
    EXPECT_EQ(count.picks, 1);
    EXPECT_EQ(count.withSuggestions, 2 + 3);  // d, pick; d, o, "."
}

TEST(KeystrokeSavings, FigureIsOneMinusTheRatio) {
    FakePredictor predictor;
    const KeystrokeCount count = countKeystrokes("a cat sat.", predictor);
    EXPECT_DOUBLE_EQ(count.savings(), 0.5);
    EXPECT_EQ(predictor.contexts, (std::vector<std::string>{"", "a ", "a cat "}));
}

// Records what each action is told about the strip, and costs an action
// ten when the strip shows a word, one when not.
class RecordingCost final : public TypingCost {
public:
    std::int64_t character(std::string_view character, std::size_t shownWords) override {
        actions.push_back(std::string(character) + ":" + std::to_string(shownWords));
        return shownWords > 0 ? 10 : 1;
    }
    std::int64_t pick(std::size_t slot, std::size_t shownWords) override {
        actions.push_back("pick" + std::to_string(slot) + ":" + std::to_string(shownWords));
        return 2;
    }
    bool dependsOnStrip() const override { return true; }
    std::vector<std::string> actions;
};

TEST(KeystrokeSavings, AnotherCostSeesWhatTheStripShowsAtEveryAction) {
    FakePredictor predictor;
    RecordingCost cost;
    const KeystrokeCount count = countKeystrokes("a cat sat.", predictor, cost);
    // Without suggestions every character sees no strip; with them, what the
    // window shows just before the action: "Cat" at the start, nothing that
    // completes "a", "cat" after "a ", "sat cat" after the pick, and "cat"
    // after "sat " as the mark is chosen (it takes the pick's space back).
    EXPECT_EQ(cost.actions, (std::vector<std::string>{"a:0", "a:1", " :0", " :0", "c:0", "a:0", "t:0", "pick0:1", " :0",
                                                      "s:0", "a:0", "t:0", "pick0:2", ".:0", ".:1"}));
    EXPECT_EQ(count.withoutSuggestions, 10);
    EXPECT_EQ(count.withSuggestions, 10 + 1 + 2 + 2 + 10);
}

}  // namespace
}  // namespace quorvane

namespace quorvane {
namespace {

// Offers "cat" once a letter of the word is typed, whatever the letter.
class AfterALetterPredictor final : public WordPredictor {
public:
    std::vector<std::string> predict(std::string_view context, std::size_t) override {
        return context.empty() || context.ends_with(' ') ? std::vector<std::string>{} : std::vector<std::string>{"cat"};
    }
};

TEST(KeystrokeSavings, ASlipIsNoticedAtTheWordsEndAndTypedAgainWithPicksOffered) {
    AfterALetterPredictor predictor;
    TypingOptions options;
    options.slipRate = 1.0;  // every letter slips, whichever neighbour the seed picks
    const KeystrokeCount count = countKeystrokes("cat", predictor, options);
    EXPECT_EQ(count.slips, 3);
    // three slipped letters, three Backspaces, "cat" again
    EXPECT_EQ(count.withoutSuggestions, 9);
    // three slipped letters (no word one slip away), three Backspaces, "c", the pick
    EXPECT_EQ(count.withSuggestions, 8);
    EXPECT_EQ(count.picks, 1);
    EXPECT_EQ(count.correctionPicks, 0);
    // No slips at rate 0: the counts are those without mis-clicks.
    options.slipRate = 0.0;
    EXPECT_EQ(countKeystrokes("cat", predictor, options).withoutSuggestions, 3);
}

}  // namespace
}  // namespace quorvane
