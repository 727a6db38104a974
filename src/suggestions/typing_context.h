// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What this keyboard has typed since the last break: the text the word
// suggestions are predicted from. Fed with exactly what a click hands to the
// key sender, so it sees what the target application sees. Pure rules.
#include <cstddef>
#include <string>
#include <string_view>

#include "suggestions/word_breaks.h"

namespace quorvane {

class TypingContext {
public:
    // Presage and the strip need only the last few words; older text is dropped.
    static constexpr std::size_t kMaxLength = 240;

    // A text in the key-sequence notation, as sent: "{a}", "+{a}", "{BACKSPACE}",
    // "^{c}", or several items in a row ("{w}{o}{r}{d}{ }" from a pick).
    void keysSent(std::string_view sequence);
    // Plain text typed by other means (the benchmark, tests).
    void typed(std::string_view utf8Text);
    // Removes the last character, as Backspace does in the target.
    void backspace();
    // The caret may have moved or the target changed: nothing before it is known.
    void reset() { text_.clear(); }

    // Everything known, UTF-8.
    const std::string& text() const { return text_; }
    // The word being typed: the letters and digits after the last space or
    // punctuation mark, with an apostrophe inside it (breaksWordAt); empty
    // right after a break.
    std::string_view partialWord() const;
    // The text in front of the partial word.
    std::string_view textBeforeWord() const;
    bool isEmpty() const { return text_.empty(); }
    // No word begun yet, and nothing before it or a finished sentence
    // (". ", "! ", "?\" "): the next word most likely starts with a capital.
    bool isAtSentenceStart() const;

private:
    void append(std::string_view utf8Character);
    std::string text_;
};

}  // namespace quorvane
