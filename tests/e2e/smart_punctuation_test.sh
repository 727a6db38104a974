#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Smart Punctuation (on by default with word suggestions): T, H, a pick, then
# "." types the word, its space, a Backspace, the mark and a space into a
# real terminal running `cat`; a pointer click into the terminal between the
# pick and the mark makes the mark go out plainly. (A physical key pressed in
# between cannot be made here: xdotool types through the XTest device, which
# the keyboard counts as its own; the rule's unit table covers that case.)
source "$(dirname "${BASH_SOURCE[0]}")/program.sh"

[[ -r /usr/share/presage/database_en.db ]] || e2e_fail "presage's English data is not installed (libpresage-data)"

e2e_with_suggestion_strip
QUORVANE_KEY_INDEX[PERIOD]=53

e2e_start_x
e2e_skip_startup_question
printf '[quorvane/options]\nwordsuggestions=1\n' >>"$(e2e_settings_file)"
export XDG_DATA_HOME="$E2E_TMP/data"

typed="$E2E_TMP/typed.txt"
e2e_start_terminal "$typed" 40x5+700+0
terminal=$E2E_TERMINAL_WINDOW
e2e_focus_window "$terminal"
e2e_start_quorvane
e2e_expect_focus_on "$terminal" "showing the keyboard"

# Backspace arrives as DEL or as ^H, as the terminal is set up; both count as DEL.
terminal_text() { tr '\010' '\177' <"$typed"; }
# What the terminal got, bytes shown as od prints them.
terminal_bytes() { od -An -c "$typed" | tr -s ' \n' ' '; }

# pick_after_th: T, H and the first suggestion; waits until the word and its space arrived.
pick_after_th() {
    local before
    before=$(wc -c <"$typed")
    e2e_click_key T
    e2e_click_key H
    sleep 0.5  # the strip shows new suggestions within 100 ms; leave room on a busy machine
    e2e_click_suggestion 1
    word_arrived() { [[ "$(tail -c +$((before + 1)) "$typed")" =~ ^th[a-z]+\ $ ]]; }
    e2e_wait_until "$E2E_TIMEOUT" word_arrived || e2e_fail "the pick did not arrive: $(terminal_bytes)"
    PICKED=$(tail -c +$((before + 1)) "$typed")
}

# 1. Nothing in between: Backspace, the mark, a space.
pick_after_th
sleep 0.3
e2e_click_key PERIOD
expected1="${PICKED}"$'\x7f'". "
arrived() { [[ "$(terminal_text)" == "$1" ]]; }
e2e_wait_until "$E2E_TIMEOUT" arrived "$expected1" \
    || e2e_fail "after the pick, '.' sent $(terminal_bytes), expected $(printf '%s' "$expected1" | od -An -c | tr -s ' \n' ' ')"
sleep 0.5
arrived "$expected1" || e2e_fail "more arrived after the mark: $(terminal_bytes)"
e2e_expect_focus_on "$terminal" "after the clause mark"

# 2. A pointer click into the terminal in between: the mark goes out plainly.
pick_after_th
read -r tx ty _ <<<"$(e2e_window_origin "$terminal")"
xdotool mousemove $((tx + 20)) $((ty + 20)) click 1
sleep 0.5
e2e_expect_focus_on "$terminal" "after clicking into the terminal"
e2e_click_key PERIOD
expected2="${expected1}${PICKED}."
e2e_wait_until "$E2E_TIMEOUT" arrived "$expected2" \
    || e2e_fail "after a click into the terminal, '.' sent $(terminal_bytes), expected $(printf '%s' "$expected2" | od -An -c | tr -s ' \n' ' ')"
sleep 0.5
arrived "$expected2" || e2e_fail "more arrived after the plain mark: $(terminal_bytes)"
e2e_quorvane_alive || e2e_fail "the program died"

echo "PASS: '.' after a pick sent Backspace, '.', space; after a click into the terminal, '.' alone"
