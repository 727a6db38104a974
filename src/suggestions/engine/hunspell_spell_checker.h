// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// hunspell with Debian's English dictionary (hunspell-en-us), for the
// corrections of mistyped words.
#include <memory>
#include <string>

#include "suggestions/spell_checker.h"

namespace quorvane {

inline constexpr const char* kEnglishDictionaryAff = "/usr/share/hunspell/en_US.aff";
inline constexpr const char* kEnglishDictionaryDic = "/usr/share/hunspell/en_US.dic";

// The spell checker on the two dictionary files; nullptr when either cannot be
// read (then there are no spell-checker corrections, nothing else changes).
std::unique_ptr<SpellChecker> loadHunspellSpellChecker(const std::string& affPath = kEnglishDictionaryAff,
                                                       const std::string& dicPath = kEnglishDictionaryDic);

}  // namespace quorvane
