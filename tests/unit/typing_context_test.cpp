// SPDX-License-Identifier: GPL-3.0-or-later
#include "suggestions/typing_context.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "keyboard/key_output.h"

namespace quorvane {
namespace {

// Keys by the name a person reads on them; clicks go through the keyboard's
// own modifier and output rules, so the context sees what the sender gets.
const std::map<std::string, KeyIndex> kKey{
    {"a", 0},      {"c", 2},     {"e", 4},     {"h", 7},    {"i", 8},     {"n", 13},   {"o", 14},
    {"t", 19},     {"1", 27},    {"9", 35},    {"-", 38},   {"BS", 40},   {"Tab", 42}, {"CL", 43},
    {"SHT", 44},   {"CTR", 45},  {"ALT", 47},  {" ", 48},   {"/", 52},    {".", 53},   {",", 54},
    {"Enter", 57}, {"Down", 70}, {"Left", 71}, {"Del", 74}, {"End", 75},  {"PD", 77},  {"IN", 78},
    {"HM", 79},    {"PU", 80},   {"Esc", 87},  {"F1", 88},  {"F12", 104}, {"PS", 107}, {"NumLock", 110}};

// One run of clicks and what the context must hold after the last of them. The name becomes part
// of the test's name, so it has to be unique and use only letters, digits and underscores.
struct Case {
    const char* name;
    std::vector<std::string> clicks;
    std::string text;
    std::string partialWord;
};

// Every row runs as a test of its own with new modifiers and a new context, so an armed Shift or
// Caps Lock does not reach the next row.
class TypingContextClicks : public ::testing::TestWithParam<Case> {};

TEST_P(TypingContextClicks, KeepsWhatWasTypedSinceTheLastBreak) {
    const Case& c = GetParam();
    ModifierState modifiers;
    TypingContext context;
    for (const std::string& click : c.clicks) {
        // at() throws for a caption missing from the map, so a misspelt click fails the test
        // instead of pressing some other key.
        const KeyIndex index = kKey.at(click);
        // The click is tracked before its output is built, and an armed modifier still applies to
        // it: SHT, h, i gives "Hi", so Shift reaches the h and is gone by the i.
        modifiers.track(index);
        context.keysSent(buildOutput(modifiers, index));
    }
    EXPECT_EQ(context.text(), c.text);
    EXPECT_EQ(context.partialWord(), c.partialWord);
    // The two views must meet without gap or overlap: "on-o" splits into "on-" and "o".
    EXPECT_EQ(std::string(context.textBeforeWord()) + std::string(context.partialWord()), c.text);
}

// A break and the end of a word differ. Enter empties the context, so "hi", Enter, "o" leaves "o",
// while a comma or hyphen stays in the text and only starts a new partial word. An armed Ctrl
// changes nothing until the next key uses it; that key then breaks and is not added as text.
const Case kCases[] = {
    {"letters", {"t", "h", "e"}, "the", "the"},
    {"space_ends_the_word", {"t", "o", " "}, "to ", ""},
    {"word_after_space", {"a", " ", "c", "a"}, "a ca", "ca"},
    {"digits_are_word_characters", {"a", "1", "9"}, "a19", "a19"},
    {"punctuation_extends_but_ends_the_word", {"h", "i", ",", " ", "o"}, "hi, o", "o"},
    {"hyphen_ends_the_word", {"o", "n", "-", "o"}, "on-o", "o"},
    {"shift_capital", {"SHT", "h", "i"}, "Hi", "Hi"},
    {"shift_symbol_follows_the_caption", {"h", "i", "SHT", "1"}, "hi!", ""},
    {"shift_slash_is_question_mark", {"o", "SHT", "/"}, "o?", ""},
    {"caps_lock_capitals", {"CL", "h", "i", "CL", "a"}, "HIa", "HIa"},
    {"caps_lock_key_itself_types_nothing", {"a", "CL"}, "a", "a"},
    {"backspace_removes_last", {"c", "a", "t", "BS"}, "ca", "ca"},
    {"backspace_into_previous_word", {"a", " ", "BS"}, "a", "a"},
    {"backspace_on_empty_stays_empty", {"BS", "a"}, "a", "a"},
    {"shift_backspace_still_deletes", {"a", "t", "SHT", "BS"}, "a", "a"},
    {"enter_breaks", {"h", "i", "Enter", "o"}, "o", "o"},
    {"tab_breaks", {"h", "i", "Tab"}, "", ""},
    {"escape_breaks", {"h", "i", "Esc"}, "", ""},
    {"arrow_breaks", {"h", "i", "Left", "a"}, "a", "a"},
    {"shifted_arrow_breaks", {"h", "i", "SHT", "Down"}, "", ""},
    {"home_breaks", {"h", "i", "HM"}, "", ""},
    {"end_breaks", {"h", "i", "End"}, "", ""},
    {"page_up_breaks", {"h", "i", "PU"}, "", ""},
    {"page_down_breaks", {"h", "i", "PD"}, "", ""},
    {"insert_breaks", {"h", "i", "IN"}, "", ""},
    {"delete_breaks", {"h", "i", "Del"}, "", ""},
    {"function_key_breaks", {"h", "i", "F1"}, "", ""},
    {"f12_breaks", {"h", "i", "F12"}, "", ""},
    {"ctrl_letter_breaks", {"h", "i", "CTR", "c", "a"}, "a", "a"},
    {"alt_letter_breaks", {"h", "i", "ALT", "t"}, "", ""},
    {"ctrl_backspace_breaks", {"h", "i", "CTR", "BS"}, "", ""},
    {"armed_modifier_alone_changes_nothing", {"h", "i", "CTR"}, "hi", "hi"},
    {"print_screen_changes_nothing", {"h", "i", "PS"}, "hi", "hi"},
    {"num_lock_changes_nothing", {"h", "i", "NumLock"}, "hi", "hi"},
};

INSTANTIATE_TEST_SUITE_P(Clicks, TypingContextClicks, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TypingContext, PickedTextAndResetFollowTheSameRules) {
    TypingContext context;
    // Each key stands in its own braces, and one call may carry several. The text runs on across
    // calls, so a picked word's ending joins the letters typed before it.
    context.keysSent("{t}{h}");
    context.keysSent("{e}{ }");  // what a pick of "the" sends
    context.keysSent("{c}");
    EXPECT_EQ(context.text(), "the c");
    EXPECT_EQ(context.partialWord(), "c");
    context.reset();  // the active window changed
    EXPECT_TRUE(context.isEmpty());
}

TEST(TypingContext, SentenceStart) {
    // The mark needs a space after it: "Hi." is not yet a start, "Hi. " is. A closing quote
    // between the two does not matter, and once a letter follows, as in "Hi. T", the start is
    // over.
    const std::pair<const char*, bool> cases[] = {
        {"", true},     {"Hi. ", true},  {"Hi! ", true},   {"Is it?\" ", true},
        {"Hi.", false}, {"Hi, ", false}, {"Hi. T", false}, {"the ", false},
    };
    for (const auto& [text, expected] : cases) {
        // Made anew for each row, since typed() adds to what is already there.
        TypingContext context;
        context.typed(text);
        EXPECT_EQ(context.isAtSentenceStart(), expected) << text;
    }
}

TEST(TypingContext, BackspaceRemovesAWholeCharacterAndOldTextIsDropped) {
    TypingContext context;
    // The last letter is two bytes in UTF-8, so the text goes from five bytes to three. Removing a
    // single byte would leave half a character behind.
    context.typed("caf\xC3\xA9");
    EXPECT_EQ(context.partialWord(), "caf\xC3\xA9");
    context.backspace();
    EXPECT_EQ(context.text(), "caf");

    context.reset();
    // The 500 bytes come in small pieces, so the limit has to hold across calls. What is dropped
    // must come from the front, because the word being typed is still needed whole.
    for (int i = 0; i < 100; ++i) context.typed("word ");
    context.typed("ab");
    EXPECT_LE(context.text().size(), TypingContext::kMaxLength);
    EXPECT_EQ(context.partialWord(), "ab");
}

}  // namespace
}  // namespace quorvane
