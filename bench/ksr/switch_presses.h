// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What typing costs a person using Step scanning: a press to move the
// highlight, a press to choose, over the rows as the window groups the keys
// as built, with the word suggestions as a first row of their own while the
// strip shows anything. A character the keys type with Shift costs the
// choice of SHT and then of the key; every choice starts the scan again at
// the first row.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "keyboard/key_table.h"
#include "scanning/scan_rows.h"
#include "suggestions/keystroke_savings.h"

namespace quorvane {

class SwitchPresses final : public TypingCost {
public:
    SwitchPresses();

    std::int64_t character(std::string_view character, std::size_t shownWords) override;
    std::int64_t pick(std::size_t slot, std::size_t shownWords) override;
    bool dependsOnStrip() const override { return true; }

    // Characters no key types (each counted as the costliest key, with and without suggestions).
    const std::set<std::string, std::less<>>& untypeable() const { return untypeable_; }

private:
    // Moves and choices for one key when scanning starts at the first row.
    std::int64_t keyPresses(KeyIndex key, std::size_t shownWords) const;

    std::map<KeyIndex, std::int64_t> presses_;  // without a strip
    std::map<std::string, std::vector<KeyIndex>, std::less<>> keysFor_;
    std::int64_t costliest_ = 0;
    std::set<std::string, std::less<>> untypeable_;
};

}  // namespace quorvane
