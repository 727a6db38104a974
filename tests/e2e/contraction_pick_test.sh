#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# On US, D and O clicked, then "don't" picked where the strip shows it
# (found by its name on the accessibility bus), types exactly "don't " into
# xterm running `cat`, the apostrophe by the layout's own ' key; so do D, O,
# N, the extra ' key and the pick. The ' key clicked right after a pick keeps
# the pick's space: an apostrophe is no clause mark for Smart Punctuation.
# Both arrangements: as built, then like a PC keyboard (' right of L).
source "$(dirname "${BASH_SOURCE[0]}")/program.sh"
e2e_reexec_on_session_bus -- "$@"

command -v setxkbmap >/dev/null || e2e_fail "setxkbmap is not installed (x11-xkb-utils)"
/usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null \
    || e2e_fail "AT-SPI for Python is not installed (python3-gi, gir1.2-atspi-2.0)"
e2e_with_suggestion_strip

e2e_start_x
setxkbmap us || e2e_fail "setxkbmap us failed"
e2e_skip_startup_question
printf '[quorvane/options]\nwordsuggestions=1\n' >>"$(e2e_settings_file)"
export XDG_DATA_HOME="$E2E_TMP/data"
e2e_start_accessibility

typed="$E2E_TMP/typed.txt"
e2e_start_terminal "$typed" 40x5+700+0
terminal=$E2E_TERMINAL_WINDOW
e2e_focus_window "$terminal"
e2e_start_quorvane
e2e_expect_focus_on "$terminal" "showing the keyboard"

readonly D=3 O=14 N=13
# The US "'" place (AC11), an extra key shown by Follow Keyboard Layout, in
# twips: as built and like a PC keyboard.
readonly BUILT_APOSTROPHE_KEY="375 2520 300 375" PC_APOSTROPHE_KEY="5715 1560 375 375"
apostrophe_key=$BUILT_APOSTROPHE_KEY

# click_keys INDEX...: clicks each, checking the focus stays on the terminal.
click_keys() { e2e_click_keys_keeping_focus "$terminal" "$@"; }
click_apostrophe() {
    # shellcheck disable=SC2046
    e2e_click_client $(e2e_twips_rect_centre $apostrophe_key)
    sleep 0.05
}
shown_at() { point=$(/usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/strip_button_tool.py" "$1" 2>"$E2E_TMP/strip.err"); }
# pick_shown WORD WHEN: clicks the strip's button that shows WORD.
pick_shown() {
    e2e_wait_until "$E2E_TIMEOUT" shown_at "$1" || e2e_fail "$2 the strip does not show \"$1\": $(cat "$E2E_TMP/strip.err")"
    # shellcheck disable=SC2086
    e2e_click_at $point
    sleep 0.05
    e2e_expect_focus_on "$terminal" "after picking \"$1\""
}

# contractions WHERE: the two picks and the ' key, in the arrangement named.
contractions() {
    # The strip offers "don't" from "do" on (presage then leaves it out of "don",
    # having offered it already).
    click_keys $D $O
    pick_shown "don't" "after D, O"
    e2e_expect_terminal_text "don't " "$1: D, O and the pick"
    # "don" and the ' key offer it again; then the ' key right after the pick:
    # Smart Punctuation (on by default) takes a pick's space for "." but not for an apostrophe.
    click_keys $D $O $N
    click_apostrophe
    pick_shown "don't" "after D, O, N and '"
    click_apostrophe
    e2e_expect_terminal_text "don't '" "$1: D, O, N, ', the pick and ' again"
}

contractions "as built"
e2e_stop_quorvane
sed -i '/^\[quorvane\/options\]$/a arrangement=PC' "$(e2e_settings_file)"
apostrophe_key=$PC_APOSTROPHE_KEY
e2e_start_quorvane
e2e_expect_focus_on "$terminal" "showing the keyboard like a PC keyboard"
contractions "like a PC keyboard"

e2e_expect_no_key_left_down /dev/null
e2e_quorvane_alive || e2e_fail "the program died"
echo "PASS: in both arrangements the strip's \"don't\" after D, O and after D, O, N, ' typed \"don't \" into the terminal; ' after a pick kept its space"
