// SPDX-License-Identifier: GPL-3.0-or-later
#include "switch_presses.h"

#include <algorithm>

#include "layout/default_layout.h"

namespace quorvane {
namespace {

// Goes in front of the key for capitals and shifted symbols; it has to match the index the key
// table and the layout give to Shift.
constexpr KeyIndex kShiftKey = 44;
// The US layout the keys type: each shifted symbol over its key's own character.
constexpr std::string_view kUnshifted = "1234567890-=[]\\;',./`";
// Paired with kUnshifted by position, so both strings must keep the same length and order: '@' is
// at position 1, where the other has '2'.
constexpr std::string_view kShifted = "!@#$%^&*()_+{}|:\"<>?~";

// Spells a character the way the key table writes its sequences, 'a' becoming "{a}"; the lookup
// compares whole strings, so the spelling must match exactly.
std::string sequenceOf(char c) {
    if (c == ' ') return "{ }";
    if (c == '\n') return "{ENTER}";
    if (c == '\b') return "{BACKSPACE}";
    return std::string("{") + c + "}";
}

}  // namespace

SwitchPresses::SwitchPresses() {
    std::vector<ScanKeyRect> keys;
    for (const DefaultKeyGeometry& key : builtKeyLayout())
        keys.push_back({key.index, key.left, key.top, key.width, key.height, true});
    const ScanRows rows = groupIntoRows(keys);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (std::size_t place = 0; place < rows[row].size(); ++place) {
            // Moves down to the row, choose it, moves along it, choose the key.
            const auto cost = static_cast<std::int64_t>(row + 1 + place + 1);
            // Counting from zero, the first key of the first row costs 2 presses, and the fourth
            // key of the third row 2 + 1 + 3 + 1 = 7.
            presses_[rows[row][place]] = cost;
            costliest_ = std::max(costliest_, cost);
        }
    }
    // Gives the first key with exactly this sequence, or null, in which case the callers add no
    // entry.
    const auto keyTyping = [](std::string_view sequence) -> const KeyInfo* {
        const auto key = std::ranges::find(everyKey(), sequence, &KeyInfo::sequence);
        return key == everyKey().end() ? nullptr : &*key;
    };
    // Covers ASCII only, so a character of several UTF-8 bytes finds no entry later and counts as
    // untypeable.
    for (int c = 0; c < 128; ++c) {
        const char character = static_cast<char>(c);
        std::string own(1, character);
        if (const KeyInfo* key = keyTyping(sequenceOf(character))) keysFor_[own] = {key->index};
        if (character >= 'A' && character <= 'Z') {
            if (const KeyInfo* key = keyTyping(sequenceOf(static_cast<char>(c - 'A' + 'a'))))
                keysFor_[own] = {kShiftKey, key->index};
        }
        // Comes after the direct lookup and replaces its result when the unshifted key exists: '!'
        // becomes Shift and then the key of '1'.
        if (const auto at = kShifted.find(character); at != std::string_view::npos) {
            if (const KeyInfo* key = keyTyping(sequenceOf(kUnshifted[at]))) keysFor_[own] = {kShiftKey, key->index};
        }
    }
}

// A key that is missing from the layout costs as much as the costliest one there.
std::int64_t SwitchPresses::keyPresses(KeyIndex key, std::size_t shownWords) const {
    const auto found = presses_.find(key);
    const std::int64_t presses = found == presses_.end() ? costliest_ : found->second;
    // The strip's row comes first whenever it shows a word.
    return presses + (shownWords > 0 ? 1 : 0);
}

// Each key of a Shift pair is a scan of its own, so a visible strip adds a press to both: keys
// costing 5 and 4 come to 6 + 5 = 11.
std::int64_t SwitchPresses::character(std::string_view character, std::size_t shownWords) {
    const auto keys = keysFor_.find(character);
    if (keys == keysFor_.end()) {
        untypeable_.emplace(character);
        return costliest_ + (shownWords > 0 ? 1 : 0);
    }
    std::int64_t presses = 0;
    for (const KeyIndex key : keys->second) presses += keyPresses(key, shownWords);
    return presses;
}

// Slots count from zero, so the first word costs 2 presses and the third 4. The number of words
// shown does not change this.
std::int64_t SwitchPresses::pick(std::size_t slot, std::size_t) {
    // Choose the strip (the first row), move along it, choose the word.
    return 1 + static_cast<std::int64_t>(slot) + 1;
}

}  // namespace quorvane
