// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Counts what the suggestions save a person who clicks every character:
// types a text word by word through the same context and pick rules the
// keyboard uses, and picks a word as soon as it is offered. Pure rules.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string_view>

#include "suggestions/spell_checker.h"
#include "suggestions/word_predictor.h"

namespace quorvane {

struct KeystrokeCount {
    std::int64_t withoutSuggestions = 0;  // one click per character, spaces and punctuation included
    std::int64_t withSuggestions = 0;     // letters typed, one per pick, Backspaces after picks
    std::int64_t picks = 0;
    std::int64_t words = 0;
    std::int64_t clauseMarksAfterPicks = 0;  // marks that took a pick's space (Smart Punctuation)
    std::int64_t slips = 0;                  // letters hit on a neighbouring key (TypingOptions::slipRate)
    std::int64_t correctionPicks = 0;        // picks that replaced a mistyped part

    // 1 - with / without; 0 for an empty text.
    double savings() const;
};

// What one action costs the person counted for: a click a character and a
// click a pick by default. A switch user's presses are another measure.
class TypingCost {
public:
    virtual ~TypingCost() = default;
    // Typing one character (" " a space, "\n" Enter, "\b" Backspace) while
    // the strip shows `shownWords` words (0: no strip, or an empty one).
    virtual std::int64_t character(std::string_view /*character*/, std::size_t /*shownWords*/) { return 1; }
    // Picking the word in `slot`, counted from 0 at the left.
    virtual std::int64_t pick(std::size_t /*slot*/, std::size_t /*shownWords*/) { return 1; }
    // Whether what the strip shows changes a cost: the counter then asks for
    // the suggestions before every character, as the window shows them.
    virtual bool dependsOnStrip() const { return false; }
};

// The window's options that change what a click sends.
struct TypingOptions {
    bool smartPunctuation = true;  // a clause mark after a pick takes its space
    // The spell checker behind the strip's corrections, as the window has it;
    // none: the corrections come from the predictor alone.
    SpellChecker* spellChecker = nullptr;
    // Mis-clicks: each letter of a word is hit on a key next to it with this
    // chance, from a fixed seed, the same letters in both counts. The person
    // notices at the word's end, Backspaces to the first slip and types the
    // rest again; with suggestions, a pick of the intended word (a
    // correction) fixes the word as soon as the strip offers it.
    double slipRate = 0.0;
    unsigned slipSeed = 1;
    // Told how long each strip took to work out (the predictor's answers and
    // any corrections): the wait after a click, as the window's worker thread
    // has it. The benchmark times clicks with it; may be empty.
    std::function<void(std::chrono::steady_clock::duration)> stripTimed;
};

// Types the text as the window would: a pick types what the strip shows, a
// clause mark right after a pick goes through the window's own rule (with
// nothing else touching the caret in between). A paragraph break (a blank
// line) is one Enter, which breaks the context; any other run of white space
// is one space. The text comes out exactly: a space the keyboard added (after
// a pick or a clause mark) stands for the text's own space, and costs a
// Backspace before anything else.
KeystrokeCount countKeystrokes(std::string_view utf8Text, WordPredictor& predictor, const TypingOptions& options = {});
KeystrokeCount countKeystrokes(std::string_view utf8Text, WordPredictor& predictor, TypingCost& cost,
                               const TypingOptions& options = {});

}  // namespace quorvane
