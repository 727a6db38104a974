// SPDX-License-Identifier: GPL-3.0-or-later
#include "suggestions/completion.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/key_sequence.h"

namespace quorvane {
namespace {

struct PickCase {
    const char* typed;
    const char* suggestion;
    bool capsLock;
    const char* expected;  // nullptr: the suggestion cannot complete what was typed
};

TEST(CompletionText, RestOfTheWordAndOneSpaceInTheRightCase) {
    const PickCase cases[] = {
        {"", "the", false, "the "},       {"th", "the", false, "e "},
        {"Th", "the", false, "e "},                                        // the typed capital stays
        {"T", "the", false, "he "},                                        // one capital is not "all capitals"
        {"TH", "the", false, "E "},                                        // all capitals, two letters
        {"THE", "these", false, "SE "},   {"T1", "t1000", false, "000 "},  // no letters beyond one: not all capitals
        {"th", "the", true, "E "},                                         // Caps Lock
        {"", "the", true, "THE "},        {"the", "the", false, " "},      // only the space left
        {"tH", "the", false, "e "},                                        // mixed case: the suggestion's spelling
        {"lon", "London", false, "don "},                                  // the rest keeps the suggestion's capitals
        {"x", "the", false, nullptr},     {"thee", "the", false, nullptr},
    };
    for (const PickCase& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " + " + c.suggestion);
        const auto text = completionText(c.typed, c.suggestion, c.capsLock);
        if (c.expected == nullptr) {
            EXPECT_FALSE(text.has_value());
        } else {
            ASSERT_TRUE(text.has_value());
            EXPECT_EQ(*text, c.expected);
        }
    }
}

TEST(KeySequenceFor, EveryCharacterArrivesLiterallyWithoutModifiers) {
    const std::string texts[] = {"abc ", "+^%~", "()[]", "a+b ", "caf\xC3\xA9 ", "don't", "%{", ""};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const auto sequence = keySequenceFor(text);
        if (text.find('{') != std::string::npos) {
            EXPECT_FALSE(sequence.has_value()) << "the notation has no way to type a brace";
            continue;
        }
        ASSERT_TRUE(sequence.has_value());
        std::u32string typed;
        for (const KeyStroke& stroke : parseKeySequence(*sequence)) {
            EXPECT_FALSE(stroke.shift || stroke.ctrl || stroke.alt);
            ASSERT_EQ(stroke.kind, KeyStroke::Kind::Character);
            typed.push_back(stroke.character);
        }
        std::u32string expected;
        for (std::size_t i = 0; i < text.size();) {  // ASCII or the one two-byte é above
            if (static_cast<unsigned char>(text[i]) < 0x80) {
                expected.push_back(text[i++]);
            } else {
                expected.push_back(U'\u00E9');
                i += 2;
            }
        }
        EXPECT_EQ(typed, expected);
    }
    EXPECT_FALSE(keySequenceFor("a}").has_value());
    EXPECT_FALSE(keySequenceFor("a\tb").has_value());
}

TEST(PickableSuggestions, OnlyWordsAPickCanCompleteEachOnceAtMostFive) {
    const std::vector<std::string> words{"the", "The", "they", "a", "th{x", "then", "there", "these", "this"};
    EXPECT_EQ(pickableSuggestions("th", words), (std::vector<std::string>{"the", "they", "then", "there", "these"}));
    // An apostrophe inside a word keeps it one word; at its start or end it is a quotation mark.
    EXPECT_EQ(pickableSuggestions("", {"it's", "it", "well-known", "'tis", "students'"}),
              (std::vector<std::string>{"it's", "it"}));
}

TEST(PickableSuggestions, CapitalAtSentenceStartAndForI) {
    EXPECT_EQ(pickableSuggestions("", {"the", "i"}, kSuggestionCount, true), (std::vector<std::string>{"The", "I"}));
    EXPECT_EQ(pickableSuggestions("", {"the", "i"}), (std::vector<std::string>{"the", "I"}));
    EXPECT_EQ(pickableSuggestions("", {"i'm", "i'll", "it's"}), (std::vector<std::string>{"I'm", "I'll", "it's"}));
}

TEST(PickableSuggestions, ShownAsThePickWillTypeThem) {
    struct Case {
        const char* typed;
        const char* word;
        bool sentenceStart;
        bool capsLock;
        const char* shown;
    };
    const Case cases[] = {
        {"Th", "them", false, false, "Them"},                                             // the typed capital stays
        {"th", "them", false, false, "them"},  {"th", "Thames", false, false, "thames"},  // typed letters stay as typed
        {"THE", "they", false, false, "THEY"},                                            // all capitals: the rest too
        {"T", "they", false, false, "They"},                                       // one capital is not "all capitals"
        {"TH", "them", false, true, "THEM"},                                       // Caps Lock
        {"th", "them", false, true, "thEM"},                                       // Caps Lock put on after "th"
        {"", "them", false, true, "THEM"},     {"", "them", true, false, "Them"},  // a sentence begins
        {"", "i", false, false, "I"},          {"Ca", "café", false, false, "Café"},
    };
    for (const Case& c : cases) {
        const auto shown = pickableSuggestions(c.typed, {c.word}, kSuggestionCount, c.sentenceStart, c.capsLock);
        ASSERT_EQ(shown.size(), 1u) << c.typed << " " << c.word;
        EXPECT_EQ(shown[0], c.shown) << c.typed << " " << c.word;
        // What the strip shows is what the pick gives: the typed part and the pick's text.
        EXPECT_EQ(std::string(c.typed) + completionText(c.typed, shown[0], c.capsLock).value(),
                  std::string(c.shown) + " ");
    }
}

}  // namespace
}  // namespace quorvane
