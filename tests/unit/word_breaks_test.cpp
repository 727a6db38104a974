// SPDX-License-Identifier: GPL-3.0-or-later
// Where words end: the one rule the typing context, the strip, the savings
// counter and the word model share, typed a character at a time as clicks do.
#include "suggestions/word_breaks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "suggestions/completion.h"
#include "suggestions/typing_context.h"

namespace quorvane {
namespace {

// The finished words of a text, split as the rule splits it.
std::vector<std::string> wordsOf(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (breaksWordAt(text, at)) {
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else {
            word += text[at];
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

struct Case {
    const char* text;
    std::vector<std::string> words;  // followed by a space
    const char* partialWord;         // the word being typed right after the text
    const char* modelSpelling;       // what the word model is asked with
};

const Case kCases[] = {
    {"don't", {"don't"}, "don't", "don\xE2\x80\x99t"},
    // The apostrophe just typed after a letter begins a contraction: "don'" offers "don't".
    {"don'", {"don"}, "don'", "don\xE2\x80\x99"},
    {"I don't", {"I", "don't"}, "don't", "I don\xE2\x80\x99t"},
    {"it's", {"it's"}, "it's", "it\xE2\x80\x99s"},
    {"John's", {"John's"}, "John's", "John\xE2\x80\x99s"},
    {"o'clock",
     {"o'clock"},
     "o'clock",
     "o\xE2\x80\x99"
     "clock"},
    // Quotation marks: the opening one breaks; the closing one, before a space, too.
    {"'quoted'", {"quoted"}, "quoted'", "'quoted\xE2\x80\x99"},
    {"'quoted' ", {"quoted"}, "", "'quoted' "},
    {"rock 'n' roll", {"rock", "n", "roll"}, "roll", "rock 'n' roll"},
    // A plural's possessive ends at its apostrophe.
    {"the students' books", {"the", "students", "books"}, "books", "the students' books"},
    {"don''t", {"don", "t"}, "t", "don''t"},
    {"'", {}, "", "'"},
    {"it's. ", {"it's"}, "", "it\xE2\x80\x99s. "},
};

class WordBreaks : public ::testing::TestWithParam<Case> {};

TEST_P(WordBreaks, ApostropheInsideAWordIsPartOfIt) {
    const Case& c = GetParam();
    const std::string text = c.text;
    EXPECT_EQ(wordsOf(text + " "), c.words);
    // Typed a character at a time, as the keys send them.
    TypingContext context;
    for (const char character : text) context.keysSent(*keySequenceFor(std::string(1, character)));
    EXPECT_EQ(context.text(), text);
    EXPECT_EQ(context.partialWord(), c.partialWord);
    EXPECT_EQ(modelSpelling(text), c.modelSpelling);
    EXPECT_EQ(typedSpelling(modelSpelling(text)), text);
}

INSTANTIATE_TEST_SUITE_P(Texts, WordBreaks, ::testing::ValuesIn(kCases));

TEST(WordBreaks, AfterAContractionAndASpaceANewWordStarts) {
    TypingContext context;
    context.keysSent("{d}{o}{n}");
    context.keysSent("{'}{t}{ }");  // what a pick of "don't" types
    EXPECT_EQ(context.partialWord(), "");
    EXPECT_EQ(context.textBeforeWord(), "don't ");
    context.keysSent("{k}");
    EXPECT_EQ(context.partialWord(), "k");
}

TEST(WordBreaks, OneWordAsAPickTypesIt) {
    for (const char* word : {"don't", "it's", "o'clock", "rock'n'roll", "caf\xC3\xA9"})
        EXPECT_TRUE(isOneWord(word)) << word;
    for (const char* word : {"", "'tis", "students'", "well-known", "a b", "don''t"})
        EXPECT_FALSE(isOneWord(word)) << word;
}

}  // namespace
}  // namespace quorvane
