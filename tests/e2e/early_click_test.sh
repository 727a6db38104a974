#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What a click types must not depend on which thread sends it: every case of
# the table types exactly what the window types when it handles every click
# itself. The table runs once as is (clicks may go out at the release) and
# once more with QUORVANE_EARLY_KEYS=0 (the window sends every click), with
# the same expectations. A real terminal running `cat` is the target.
source "$(dirname "${BASH_SOURCE[0]}")/program.sh"

e2e_require_tool quorvane_xprobe
e2e_start_x
e2e_skip_startup_question
# Step scanning, for the case that arms Shift by a switch while a key is held.
printf '[quorvane/options]\nscanning=2\n' >>"$(e2e_settings_file)"
# The server repeats keys only after 3 s, so no case here is a repeat.
xset r rate 3000 25
e2e_start_quorvane
e2e_start_terminal "$E2E_TMP/typed" 40x5+700+400
terminal=$E2E_TERMINAL_WINDOW
e2e_focus_window "$terminal"
xprobe() { "$E2E_TOOLS_DIR/quorvane_xprobe" "$@"; }

# Screen points of a key's middle, and a few pixels right of it.
key_point() {
    local ox oy x y
    read -r ox oy <<<"$(e2e_client_origin)"
    read -r x y <<<"$(e2e_key_centre "${QUORVANE_KEY_INDEX[$1]:-$1}")"
    echo "$((ox + x + ${2:-0})) $((oy + y))"
}
DESKTOP="1100 700"

press_on() { xdotool mousemove $(key_point "$1") mousedown 1; sleep 0.1; }
release() { sleep 0.1; xdotool mouseup 1; sleep 0.1; }
warp_to() { xdotool mousemove $1 $2; sleep 0.05; }
glide_to() { xprobe move "$1" "$2"; sleep 0.05; }

# Each case: what it does, then what must arrive.
case_click() { xdotool mousemove $(key_point A) click 1; }
case_warp_to_other_key() { press_on A; warp_to $(key_point S); release; }
case_warp_to_desktop() { press_on A; warp_to $DESKTOP; release; }
case_warp_away_and_back() { press_on A; warp_to $(key_point S); warp_to $(key_point A); release; }
case_glide_to_other_key() { press_on A; glide_to $(key_point S); release; }
case_glide_to_desktop() { press_on A; glide_to $DESKTOP; release; }
case_glide_away_and_back() { press_on A; glide_to $(key_point S); glide_to $(key_point A); release; }
case_warp_slip_within_key() { press_on A; warp_to $(key_point A 4); release; }
case_glide_slip_within_key() { press_on A; glide_to $(key_point A 4); release; }
case_window_moved_under_pointer() {
    local x y
    read -r x y _ <<<"$(e2e_window_geometry "$QUORVANE_WINDOW")"
    press_on A
    xdotool windowmove "$QUORVANE_WINDOW" $((x + 150)) "$y"
    sleep 0.2
    release
    xdotool windowmove "$QUORVANE_WINDOW" "$x" "$y"
    e2e_wait_for_settled_window "$QUORVANE_WINDOW"
}
case_minimised_while_held() {
    press_on A
    xdotool windowminimize --sync "$QUORVANE_WINDOW"
    release
    # Back as it was: shown, and the terminal typed into.
    xdotool windowmap --sync "$QUORVANE_WINDOW"
    e2e_wait_for_settled_window "$QUORVANE_WINDOW"
    e2e_focus_window "$terminal"
}
case_click_after_minimising() { case_click; }
# Rows: F keys, digits, Q, A, then the Shift row, whose first key is SHT.
case_scanning_arms_shift_while_held() { press_on A; xdotool key F11 F11 F11 F11 F12 F12; release; }
# Presses held 30 ms, as a quick hand does (the window has armed the click by
# the release), and xdotool's own clicks, released before it can have.
case_forty_fast_clicks() {
    local steps=(mousemove $(key_point A))
    for _ in $(seq 40); do steps+=(mousedown 1 sleep 0.03 mouseup 1 sleep 0.02); done
    xdotool "${steps[@]}"
}
case_forty_instant_clicks() { xdotool mousemove $(key_point A) click --repeat 40 --delay 15 1; }
case_two_keys_alternating_fast() {
    local a s steps=()
    a=$(key_point A) s=$(key_point S)
    for _ in $(seq 20); do steps+=(mousemove $a mousedown 1 sleep 0.03 mouseup 1 mousemove $s mousedown 1 sleep 0.03 mouseup 1); done
    xdotool "${steps[@]}"
}

cases=$(cat <<'CASES'
click                          | a
warp_to_other_key              |
warp_to_desktop                |
warp_away_and_back             | a
glide_to_other_key             |
glide_to_desktop               |
glide_away_and_back            | a
warp_slip_within_key           | a
glide_slip_within_key          | a
window_moved_under_pointer     |
minimised_while_held           |
click_after_minimising         | a
scanning_arms_shift_while_held | A
forty_fast_clicks              | aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
forty_instant_clicks           | aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
two_keys_alternating_fast      | asasasasasasasasasasasasasasasasasasasas
click                          | a
CASES
)

while IFS='|' read -r name expected; do
    name=${name// /} expected=${expected// /}
    [[ -z "$name" ]] && continue
    "case_$name"
    sleep 0.2
    e2e_expect_terminal_text "$expected" "$name (early keys: ${QUORVANE_EARLY_KEYS:-on})"
    e2e_expect_focus_on "$terminal" "after $name"
done <<<"$cases"

held=$(xprobe held-keys) || e2e_fail "cannot read the server's keymap"
[[ -z "$held" ]] || e2e_fail "keys still held down on the X server: $(paste -sd, <<<"$held")"
e2e_quorvane_alive || e2e_fail "the program died"
! grep -q "went out early" "$E2E_TMP/quorvane.out" || e2e_fail "the program says: $(grep "went out early" "$E2E_TMP/quorvane.out")"
echo "PASS: $(grep -c . <<<"$cases") cases (early keys: ${QUORVANE_EARLY_KEYS:-on})"
