#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# With word suggestions stored on, the strip stands above the keys: clicks on
# T and H and then on the first suggestion type a whole word and a space into
# a real terminal, and the focus never leaves the terminal.
source "$(dirname "${BASH_SOURCE[0]}")/program.sh"

[[ -r /usr/share/presage/database_en.db ]] || e2e_fail "presage's English data is not installed (libpresage-data)"

e2e_with_suggestion_strip

e2e_start_x
e2e_skip_startup_question
printf '[quorvane/options]\nwordsuggestions=1\n' >>"$(e2e_settings_file)"
# Learning stays off: nothing may be written under the data folder.
export XDG_DATA_HOME="$E2E_TMP/data"

typed="$E2E_TMP/typed.txt"
e2e_start_terminal "$typed" 40x5+700+0
terminal=$E2E_TERMINAL_WINDOW
e2e_focus_window "$terminal"

# The keys' area's height check in e2e_start_quorvane proves the window grew by the strip.
e2e_start_quorvane
e2e_expect_focus_on "$terminal" "showing the keyboard"

for key in T H; do
    e2e_click_key "$key"
    sleep 0.05
    e2e_expect_focus_on "$terminal" "after clicking $key"
done
sleep 0.5  # the strip shows new suggestions within 100 ms; leave room on a busy machine
e2e_click_suggestion 1
sleep 0.05
e2e_expect_focus_on "$terminal" "after clicking the first suggestion"

terminal_text() { cat "$typed"; }
terminal_has_word() { [[ "$(terminal_text)" =~ ^th[a-z]+\ $ ]]; }
e2e_wait_until "$E2E_TIMEOUT" terminal_has_word \
    || e2e_fail "the terminal's program read '$(terminal_text)', expected a word starting 'th' and a space"
e2e_quorvane_alive || e2e_fail "the program died"
[[ ! -e "$XDG_DATA_HOME/Quorvane" ]] || e2e_fail "learning is off, yet a learned-words folder was made"

echo "PASS: T, H and the first suggestion typed '$(terminal_text)' into the terminal"
