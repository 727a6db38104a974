// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A spell checker's suggestions for a mistyped word, as the corrections in
// the suggestion strip use them. The hunspell-backed one is loaded on the
// suggestion service's worker (engine/hunspell_spell_checker.h).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

class SpellChecker {
public:
    virtual ~SpellChecker() = default;
    // Spellings `word` (UTF-8) may have meant, best first; empty when none.
    // Never throws.
    virtual std::vector<std::string> suggest(std::string_view word) = 0;
};

}  // namespace quorvane
