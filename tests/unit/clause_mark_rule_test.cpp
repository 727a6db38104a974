// SPDX-License-Identifier: GPL-3.0-or-later
#include "suggestions/clause_mark_rule.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

// Checks when a clicked clause mark replaces the space typed after a picked suggestion. The
// starting check built here meets every condition; one test runs many keys through it, and the
// other spoils a single condition at a time.
ClauseMarkCheck allowed() {
    ClauseMarkCheck check;
    // The two flags for a pressed key or pointer button keep their defaults, which must not forbid
    // the replacement.
    check.optionOn = check.followsPick = check.inputWatched = check.sameWindow = true;
    return check;
}

TEST(ClauseMarkRule, EveryClauseMarkTakesThePickSpaceAndBringsItsOwn) {
    const std::pair<const char*, const char*> cases[] = {
        {"{.}", "{BACKSPACE}{.}{ }"},
        {"{,}", "{BACKSPACE}{,}{ }"},
        {"{;}", "{BACKSPACE}{;}{ }"},
        {"+{;}", "{BACKSPACE}+{;}{ }"},
        {"+{1}", "{BACKSPACE}+{1}{ }"},
        {"+{/}", "{BACKSPACE}+{/}{ }"},
        // Not a clause mark: as clicked.
        {"{a}", "{a}"},
        {"{-}", "{-}"},
        {"+{'}", "+{'}"},
        {"{ }", "{ }"},
        {"{ENTER}", "{ENTER}"},
        {"^{.}", "^{.}"},
        {"%{,}", "%{,}"},
        {"{.}{.}", "{.}{.}"},
    };
    // A Shift prefix stays with its key, after the backspace. Ctrl or Alt makes the click a
    // shortcut, and two marks in one click are not a single clause mark, so these pass unchanged.
    for (const auto& [keys, sent] : cases) EXPECT_EQ(keysForClick(keys, allowed()), sent) << keys;
}

TEST(ClauseMarkRule, EachConditionAloneForbidsIt) {
    const std::pair<const char*, void (*)(ClauseMarkCheck&)> cases[] = {
        {"Smart Punctuation off", [](ClauseMarkCheck& c) { c.optionOn = false; }},
        {"other keys since the pick", [](ClauseMarkCheck& c) { c.followsPick = false; }},
        {"raw input not watched", [](ClauseMarkCheck& c) { c.inputWatched = false; }},
        {"another window active", [](ClauseMarkCheck& c) { c.sameWindow = false; }},
        {"a physical key pressed", [](ClauseMarkCheck& c) { c.physicalKeyPressed = true; }},
        {"a pointer button pressed outside", [](ClauseMarkCheck& c) { c.pointerPressedOutside = true; }},
    };
    for (const auto& [name, spoil] : cases) {
        // A fresh check for each case keeps one spoiled condition from hiding whether the next one
        // works alone.
        ClauseMarkCheck check = allowed();
        spoil(check);
        EXPECT_EQ(keysForClick("{.}", check), "{.}") << name;
        EXPECT_EQ(keysForClick("+{/}", check), "+{/}") << name;
    }
}

}  // namespace
}  // namespace quorvane
