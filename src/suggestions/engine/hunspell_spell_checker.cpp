// SPDX-License-Identifier: GPL-3.0-or-later
#include "suggestions/engine/hunspell_spell_checker.h"

#include <hunspell.hxx>
#include <unistd.h>

namespace quorvane {
namespace {

// hunspell's suggestions take time that grows fast with the word's length,
// and nobody means a word this long by a slip; past it, nothing is suggested.
constexpr std::size_t kLongestCheckedWord = 40;

class HunspellSpellChecker final : public SpellChecker {
public:
    HunspellSpellChecker(const std::string& affPath, const std::string& dicPath)
        : hunspell_(affPath.c_str(), dicPath.c_str()) {}

    std::vector<std::string> suggest(std::string_view word) override {
        if (word.empty() || word.size() > kLongestCheckedWord) return {};
        try {
            return hunspell_.suggest(std::string(word));
        } catch (...) {
            return {};
        }
    }

private:
    Hunspell hunspell_;
};

}  // namespace

std::unique_ptr<SpellChecker> loadHunspellSpellChecker(const std::string& affPath, const std::string& dicPath) {
    // hunspell reports a missing file only on stderr and then knows no word.
    if (access(affPath.c_str(), R_OK) != 0 || access(dicPath.c_str(), R_OK) != 0) return nullptr;
    try {
        return std::make_unique<HunspellSpellChecker>(affPath, dicPath);
    } catch (...) {
        return nullptr;
    }
}

}  // namespace quorvane
