#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Switch users pick words too: with Step scanning and word suggestions
# stored on, T and H typed by switch presses, then select, select picks the
# first suggestion, which the strip offers as the first row of the scan. A
# whole word and a space arrive in a terminal running `cat`, which keeps the
# focus throughout.
source "$(dirname "${BASH_SOURCE[0]}")/program.sh"

e2e_start_x
e2e_skip_startup_question
printf '[quorvane/options]\nscanning=2\nwordsuggestions=1\n' >>"$(e2e_settings_file)"
e2e_with_suggestion_strip
e2e_start_quorvane
e2e_start_terminal "$E2E_TMP/typed" 40x5+700+400
terminal=$E2E_TERMINAL_WINDOW
e2e_focus_window "$terminal"
# The switches are grabbed once the window is shown.
sleep 0.5

next() { for _ in $(seq "$1"); do xdotool key F11; done; }
select_() { xdotool key F12; }
typed() { cat "$E2E_TMP/typed"; }

# The strip offers first words already, so it is the first row: three rows
# down (F keys, digits) is the Q row, whose sixth key is T.
next 3; select_; next 5; select_
e2e_wait_until "$E2E_TIMEOUT" bash -c "[[ \$(cat '$E2E_TMP/typed') == t ]]" || e2e_fail "T by switches typed '$(typed)'"
# The strip now offers words: the A row is the fifth row, H its seventh key.
sleep 0.5
next 4; select_; next 6; select_
e2e_wait_until "$E2E_TIMEOUT" bash -c "[[ \$(cat '$E2E_TMP/typed') == th ]]" || e2e_fail "H by switches typed '$(typed)'"
sleep 0.5
# The strip is the first row; its first slot is the best word.
select_; select_
e2e_wait_until "$E2E_TIMEOUT" bash -c "[[ \$(cat '$E2E_TMP/typed') =~ ^th[a-z]+\ \$ ]]" \
    || e2e_fail "the pick typed '$(typed)', expected a word from 'th' and a space"
e2e_expect_focus_on "$terminal" "after picking a word by switches"
echo "PASS: typed '$(typed)' with switch presses"
