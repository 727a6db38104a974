#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Preferences window in the real program: opened from the Options menu
# it takes the focus, the scanning switch keys are set there by pressing
# Space and Enter, and those two then drive step scanning to type into a
# terminal running cat while the old switch (F12) reaches the terminal again;
# the keyboard's own SPACE and Enter keys still type, by scanning and by click.
source "$(dirname "${BASH_SOURCE[0]}")/program.sh"

e2e_start_x
e2e_skip_startup_question
printf '[quorvane/options]\nscanning=2\n' >>"$(e2e_settings_file)"
e2e_start_quorvane

typed="$E2E_TMP/typed"
e2e_start_terminal "$typed" 40x5+700+20
terminal=$E2E_TERMINAL_WINDOW
expect_typed() { e2e_expect_terminal_text "$@"; }

e2e_open_preferences
# Hover and Scanning (Alt+V), Set Select Key (Alt+K), then the key itself.
xdotool key alt+v sleep 0.3 key alt+k sleep 0.3 key space
stored_as() { [[ "$(e2e_setting options "$1")" == "$2" ]]; }
e2e_wait_until "$E2E_TIMEOUT" stored_as scanselectkey space \
    || e2e_fail "Space was not stored as the select switch: $(cat "$(e2e_settings_file)")"
# A modifier is refused; Enter then is taken as the next switch.
xdotool key alt+x sleep 0.3 key Shift_L sleep 0.2 key Return
e2e_wait_until "$E2E_TIMEOUT" stored_as scannextkey Return \
    || e2e_fail "Enter was not stored as the next switch: $(cat "$(e2e_settings_file)")"
[[ "$(e2e_setting options scannextkey)" != Shift_L ]] || e2e_fail "Shift was taken as a switch"
# The keyboard's own Esc key closes it: the window has the focus, the keys go there.
e2e_click_key 87
closed() { ! e2e_window_viewable "$PREFERENCES_WINDOW"; }
e2e_wait_until "$E2E_TIMEOUT" closed || e2e_fail "a click on the keyboard's Esc key did not close the Preferences window"

e2e_focus_window "$terminal"
# Select the first row and its first key: Esc.
xdotool key space sleep 0.1 key space
expect_typed $'\e' "Space Space with Space as the select switch"
# Third row (Enter twice), select it, Enter past Tab, select Q.
xdotool key Return sleep 0.1 key Return sleep 0.1 key space sleep 0.1 key Return sleep 0.1 key space
expect_typed "q" "Enter Enter Space Enter Space: Q chosen by scanning"
e2e_expect_focus_on "$terminal" "after scanning with the new switches"
# The keyboard's own SPACE key types a space although Space is a switch:
# sixth row (Enter five times), select it, Enter past US ; and ', CTR and ALT, select SPACE.
xdotool key Return sleep 0.1 key Return sleep 0.1 key Return sleep 0.1 key Return sleep 0.1 key Return \
    sleep 0.1 key space sleep 0.1 key Return sleep 0.1 key Return sleep 0.1 key Return sleep 0.1 key Return \
    sleep 0.1 key space
expect_typed " " "SPACE chosen by scanning while Space is the select switch"
# So does a click on it, and a click on Enter (the next switch) types Enter.
e2e_click_key 48
expect_typed " " "a click on SPACE while Space is the select switch"
e2e_click_key 57
expect_typed $'\n' "a click on Enter while Enter is the next switch"
# F12 is no switch any more: it is the terminal's.
xdotool key F12
expect_typed $'\e[24~' "F12 once Space is the select switch"
e2e_quorvane_alive || e2e_fail "the program died"
echo "preferences_test: passed"
