// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the strip shows after a click: the words that complete what was typed
// of the word, or, when none does and two letters or more were typed, the
// words a mis-click may have meant. Pure rules over the engines' answers.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "suggestions/spell_checker.h"
#include "suggestions/word_predictor.h"

namespace quorvane {

struct StripQuestion {
    std::string text;         // the typing context's text
    std::string partialWord;  // what was typed of the word at its end
    bool sentenceStart = false;
    bool capsLock = false;
};

// At most five words, spelt as a pick types them. `spellChecker` may be null
// (no dictionary). Corrections ask the predictor once for every neighbour-key
// variant of the word; `superseded` is asked between those, and a true answer
// gives up (a newer question is waiting).
std::vector<std::string> stripWords(const StripQuestion& question, WordPredictor& predictor, SpellChecker* spellChecker,
                                    const std::function<bool()>& superseded = {});

}  // namespace quorvane
