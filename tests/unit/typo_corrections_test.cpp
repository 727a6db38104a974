// SPDX-License-Identifier: GPL-3.0-or-later
#include "suggestions/typo_corrections.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane {
namespace {

TEST(TypoCorrections, NeighboursTouchEachOtherBothWays) {
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        for (const char neighbour : neighbourKeys(letter)) {
            EXPECT_NE(neighbourKeys(neighbour).find(letter), std::string_view::npos)
                << letter << " lists " << neighbour << " but not the other way";
        }
    }
    EXPECT_EQ(neighbourKeys('G'), neighbourKeys('g'));
    EXPECT_TRUE(neighbourKeys('1').empty());
}

TEST(TypoCorrections, VariantsSwapOneLetterForANeighbourAndKeepCase) {
    const std::vector<std::string> variants = neighbourKeyVariants("Tp");
    EXPECT_EQ(variants, (std::vector<std::string>{"Rp", "Fp", "Gp", "Yp", "To", "Tl"}));
}

struct SlipCase {
    const char* typed;
    const char* intended;
    int slips;
};

TEST(TypoCorrections, SlipsCountOnlyNeighbourKeys) {
    const SlipCase cases[] = {
        {"tge", "the", 1},      // g beside h
        {"Tge", "the", 1},      // case aside
        {"tge", "thereby", 1},  // the rest not typed yet
        {"thw", "the", 1},      // w beside e
        {"tpe", "the", -1},     // p is far from h
        {"thr", "th", -1},      // longer than the word
        {"the", "the", 0},     {"rgw", "the", 3},
    };
    for (const SlipCase& c : cases) EXPECT_EQ(neighbourSlips(c.typed, c.intended), c.slips) << c.typed;
}

struct RankCase {
    const char* typed;
    std::vector<std::string> completions;
    std::vector<std::string> spellings;
    std::vector<std::string> expected;
};

TEST(TypoCorrections, ModelWordsWithOneSlipComeFirstThenSpellings) {
    const RankCase cases[] = {
        // The model's completions with one slipped key lead; far spellings come last.
        {"tge", {"the", "they", "tie"}, {"toe", "the", "tee"}, {"the", "they", "toe", "tee"}},
        // A spell checker's neighbour-key spelling beats its other ones.
        {"hesd", {}, {"herd", "heed", "head"}, {"heed", "head", "herd"}},
        // A name one slip away keeps the spell checker's order, unless a capital was typed.
        {"hte", {}, {"the", "hate", "Ute"}, {"the", "hate", "Ute"}},
        {"Hte", {}, {"The", "Hate", "Ute"}, {"Ute", "The", "Hate"}},
        // Never the typed word itself, each word once whatever its case.
        {"Tew", {"Tea", "tea"}, {"Tew", "the"}, {"Tea", "the"}},
    };
    for (const RankCase& c : cases) {
        EXPECT_EQ(rankCorrections(c.typed, c.completions, c.spellings, 5), c.expected) << c.typed;
    }
    EXPECT_EQ(rankCorrections("tge", {"the", "they", "thee"}, {}, 2), (std::vector<std::string>{"the", "they"}));
}

struct ShownCase {
    const char* typed;
    bool capsLock;
    std::vector<std::string> spellings;
    std::vector<std::string> shown;
};

TEST(TypoCorrections, CorrectionsShowAsTheTypedWordsCaseAndOnlyAsOneWord) {
    const ShownCase cases[] = {
        {"tge", false, {"the", "t ge", "t-ge", "tee"}, {"the", "tee"}},  // two words are no correction
        {"Tge", false, {"the"}, {"The"}},                                // a typed capital stays
        {"TGE", false, {"the"}, {"THE"}},                                // all capitals
        {"tge", true, {"the"}, {"THE"}},                                 // Caps Lock
        {"tgey", false, {"they", "Tuesday"}, {"they", "Tuesday"}},       // a name keeps its capital
        {"o", false, {"i"}, {"I"}},
        {"dont", false, {"don't", "done"}, {"don't", "done"}},  // an apostrophe is part of a word
        {"gwt", false, {"g{t", "get"}, {"get"}},                // no key types a brace
    };
    for (const ShownCase& c : cases) {
        EXPECT_EQ(pickableCorrections(c.typed, {}, c.spellings, 5, c.capsLock), c.shown) << c.typed;
    }
    EXPECT_EQ(pickableCorrections("tge", {"the", "they"}, {"tee", "toe"}, 3),
              (std::vector<std::string>{"the", "they", "tee"}));
}

TEST(TypoCorrections, APickTakesEveryTypedCharacterBack) {
    const CorrectionPick pick = correctionPick("tge", "the");
    EXPECT_EQ(pick.backspaces, 3u);
    EXPECT_EQ(pick.text, "the ");
    EXPECT_EQ(correctionPick("caf\xC3\xA8", "cafe").backspaces, 4u);  // è is one character
}

struct PickKeysCase {
    const char* typed;
    const char* shown;
    bool capsLock;
    std::optional<std::string> keys;
};

TEST(TypoCorrections, AClickOnAShownWordCompletesItOrReplacesTheTypedPart) {
    const PickKeysCase cases[] = {
        {"th", "the", false, "{e}{ }"},                                          // a completion
        {"tge", "the", false, "{BACKSPACE}{BACKSPACE}{BACKSPACE}{t}{h}{e}{ }"},  // a correction
        {"Tge", "The", false, "{BACKSPACE}{BACKSPACE}{BACKSPACE}{T}{h}{e}{ }"},
        {"tge", "THE", true, "{BACKSPACE}{BACKSPACE}{BACKSPACE}{T}{H}{E}{ }"},
        {"dont", "don't", false, "{BACKSPACE}{BACKSPACE}{BACKSPACE}{BACKSPACE}{d}{o}{n}{'}{t}{ }"},
        {"tge", "t{e", false, std::nullopt},  // no key types a brace
    };
    for (const PickKeysCase& c : cases)
        EXPECT_EQ(pickKeys(c.typed, c.shown, c.capsLock), c.keys) << c.typed << " " << c.shown;
}

}  // namespace
}  // namespace quorvane
