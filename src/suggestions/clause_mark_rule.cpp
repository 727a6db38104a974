// SPDX-License-Identifier: GPL-3.0-or-later
#include "suggestions/clause_mark_rule.h"

#include <algorithm>
#include <array>

namespace quorvane {

// Matches a click's keys as whole sequences and rewrites them after a pick: with "word " typed,
// "{.}" becomes "{BACKSPACE}{.}{ }" and leaves "word. ".
bool isClauseMark(std::string_view keys) {
    // ". , ;" and, with Shift, ": ! ?" as the keys' own sequences send them.
    constexpr std::array<std::string_view, 9> kMarks{"{.}", "{,}", "{;}", "{:}", "{!}", "{?}", "+{;}", "+{1}", "+{/}"};
    return std::ranges::find(kMarks, keys) != kMarks.end();
}

std::string keysForClick(std::string_view keys, const ClauseMarkCheck& check) {
    const bool caretUntouched =
        check.inputWatched && check.sameWindow && !check.physicalKeyPressed && !check.pointerPressedOutside;
    // A single failed condition sends the keys unchanged; unwatched input counts as a caret that
    // may have moved.
    if (!check.optionOn || !check.followsPick || !caretUntouched || !isClauseMark(keys)) return std::string(keys);
    return "{BACKSPACE}" + std::string(keys) + "{ }";
}

}  // namespace quorvane
