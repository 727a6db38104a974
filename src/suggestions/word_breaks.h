// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where words end, for the typing context, the strip, the savings counter and
// the word model alike. Pure rules.
#include <cstddef>
#include <string>
#include <string_view>

namespace quorvane {

// True for the characters that may end a word: white space and ASCII
// punctuation (the apostrophe too, unless breaksWordAt keeps it in the word).
bool isWordBreak(char32_t c);

// Whether the byte at `at` of `text` ends a word. An apostrophe right after a
// letter or digit stays in the word when another one follows it, or nothing
// yet ("don't", "John's", and "don'" while "don't" is being typed); at a
// word's start or before a break it is a quotation mark ("'quoted'" gives
// "quoted", "rock 'n' roll" gives "rock", "n", "roll").
bool breaksWordAt(std::string_view text, std::size_t at);

// Whether `word`, followed by the space a pick types, is one word by that rule.
bool isOneWord(std::string_view word);

// The word model's spelling of `text`: presage's tokenizer splits words at
// every ASCII apostrophe, so an apostrophe inside a word is written there as
// U+2019, which it keeps in the word.
std::string modelSpelling(std::string_view text);
// Back from the model's spelling: U+2019 as the ASCII apostrophe the
// apostrophe key types.
std::string typedSpelling(std::string_view modelWord);

}  // namespace quorvane
