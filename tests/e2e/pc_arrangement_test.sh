#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Options → Arrangement → Like a PC Keyboard: the keys the key table lacks
# stand where a PC keyboard has them and type what the layout puts there,
# each clicked where it is on screen, into xterm running `cat`: ; ' : " and
# Enter on US; ö Ä < > | on German, with the narrowed SHT and the AltGr of
# the new bottom row; m and ù on French. Then Super, into a key logger:
# armed, the next letter arrives with Mod4; clicked twice, Super alone is
# pressed and released. Nothing stays held, the focus never moves.
source "$(dirname "${BASH_SOURCE[0]}")/program.sh"

command -v setxkbmap >/dev/null || e2e_fail "setxkbmap is not installed (x11-xkb-utils)"
export LC_ALL=C.UTF-8

e2e_start_x
e2e_skip_startup_question
printf '[quorvane/options]\narrangement=PC\n' >>"$(e2e_settings_file)"
setxkbmap us || e2e_fail "setxkbmap us failed"
e2e_start_quorvane
typed="$E2E_TMP/typed.txt"
e2e_start_terminal "$typed" 40x5+700+0
terminal=$E2E_TERMINAL_WINDOW
e2e_focus_window "$terminal"

# Places in twips (left top width height) in the PC arrangement.
declare -A PLACE=(
    [AC10]="5280 1560 375 375" [AC11]="5715 1560 375 375" [LSGT]="600 2040 375 375"
    [ENTER]="6150 1560 465 375" [ANSI_SHIFT]="360 2040 615 375" [ISO_SHIFT]="120 2040 375 375"
    [ALTGR]="4200 2520 615 375" [SUPER]="840 2520 495 375" [Q]="840 1080 375 375"
)

# click NAME...: clicks the middle of each place; the focus stays where it was.
click() {
    local name
    for name in "$@"; do
        # shellcheck disable=SC2086,SC2046
        e2e_click_client $(e2e_twips_rect_centre ${PLACE[$name]})
        sleep 0.05
        e2e_expect_focus_on "$focus" "after clicking $name"
    done
}

switch_layout() {
    setxkbmap "$@" || e2e_fail "setxkbmap $* failed"
    sleep 0.3
}

focus=$terminal
click AC10 AC11 ANSI_SHIFT AC10 ANSI_SHIFT AC11 ENTER
e2e_expect_terminal_text ";':\"
" "on us"

switch_layout de
click AC10 ISO_SHIFT AC11 LSGT ISO_SHIFT LSGT ALTGR LSGT
e2e_expect_terminal_text 'öÄ<>|' "on de"

switch_layout fr
click AC10 AC11
e2e_expect_terminal_text 'mù' "on fr"

switch_layout us
log="$E2E_TMP/keys.log"
e2e_start_keylog "$log"
focus=$E2E_KEYLOG_WINDOW
click SUPER Q
e2e_wait_for_line "$log" '^press q state=0x40 text='
click SUPER SUPER
e2e_wait_for_line "$log" '^release Super_L$'
# Between the q and the lone Super nothing but Super itself.
presses=$(grep -E '^press ' "$log" | awk '{print $2}' | tr '\n' ' ')
[[ "$presses" == "Super_L q Super_L " ]] || e2e_fail "the key logger got presses: $presses"

e2e_expect_no_key_left_down /dev/null
e2e_quorvane_alive || e2e_fail "the program died"
echo "PASS: the PC arrangement's keys typed on us, de and fr, and Super with a letter and alone"
