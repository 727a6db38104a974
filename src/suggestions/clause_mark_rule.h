// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A clause mark right after a pick: the pick typed "word ", so a click on
// . , ; : ! or ? goes where the space is and brings its own space after it
// ("word. "), as phone keyboards do. Only when nothing but this keyboard can
// have moved the caret since the pick: otherwise the Backspace would eat a
// character the user never meant to lose. Pure rules.
#include <string>
#include <string_view>

namespace quorvane {

inline constexpr std::string_view kSmartPunctuationKey = "SmartPunctuation";

// What the window knows when a click follows its keys.
struct ClauseMarkCheck {
    bool optionOn = false;               // Smart Punctuation (and Word Suggestions) on
    bool followsPick = false;            // the keyboard's last keys were a pick's word and space
    bool inputWatched = false;           // the server's raw input could be watched since the pick
    bool sameWindow = false;             // the window active now is the one the pick went to (both known)
    bool physicalKeyPressed = false;     // a key of a real keyboard went down since the pick
    bool pointerPressedOutside = false;  // a pointer button went down outside the keyboard since
};

// Whether `keys` (the key-sequence notation a key click sends) types one of
// the clause marks, on the US layout the key captions show.
bool isClauseMark(std::string_view keys);

// The keys the click sends: "{BACKSPACE}", the mark and "{ }" for a clause
// mark when every condition holds; `keys` unchanged otherwise.
std::string keysForClick(std::string_view keys, const ClauseMarkCheck& check);

}  // namespace quorvane
