// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Counts what the suggestions save a person who clicks every character:
// types a text word by word through the same context and pick rules the
// keyboard uses, and picks a word as soon as it is offered. Pure rules.
#include <cstdint>
#include <string_view>

#include "suggestions/word_predictor.h"

namespace quorvane {

struct KeystrokeCount {
    std::int64_t withoutSuggestions = 0;  // one click per character, spaces and punctuation included
    std::int64_t withSuggestions = 0;     // letters typed, one per pick, Backspaces after picks
    std::int64_t picks = 0;
    std::int64_t words = 0;

    // 1 - with / without; 0 for an empty text.
    double savings() const;
};

// A paragraph break (a blank line) is one Enter, which breaks the context;
// any other run of white space is one space. A pick types its word and a
// space: the text's own space after the word is then not clicked, and a
// punctuation mark right after it costs a Backspace first.
KeystrokeCount countKeystrokes(std::string_view utf8Text, WordPredictor& predictor);

}  // namespace quorvane
