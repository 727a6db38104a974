#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Typing without precise clicks, as a user meets it in a real terminal whose
# program writes what it reads to a file: a held key repeats and leaves
# nothing held; with "Hover to Type" resting on a key types it once; at a
# 150 % zoom the client area is 876 x 416 and clicks at the scaled places type.
source "$(dirname "${BASH_SOURCE[0]}")/program.sh"

e2e_require_tool quorvane_xprobe
e2e_start_x
e2e_skip_startup_question

typed="$E2E_TMP/typed.txt"
# Bottom right, clear of the keyboard at any zoom.
e2e_start_terminal "$typed" 40x5-0-0
terminal=$E2E_TERMINAL_WINDOW

# start_with OPTIONS...: the keyboard with these "Options" lines stored
# (names in lower case, as the file holds them), the terminal focused.
start_with() {
    e2e_skip_startup_question
    xdotool mousemove 1270 5  # the window must not appear under the pointer
    { echo '[quorvane/options]'; printf '%s\n' "$@"; } >>"$(e2e_settings_file)"
    e2e_start_quorvane
    e2e_focus_window "$terminal"
    sleep 0.3  # the shell in the terminal sets the tty mode before cat reads
    : >"$typed"
}
typed_text() { cat "$typed"; }
typed_is() { [[ "$(typed_text)" == "$1" ]]; }
expect_typed() {
    e2e_wait_until 5 typed_is "$1" || e2e_fail "$2: the terminal's program read '$(typed_text)', expected '$1'"
}
# Client-area pixels to the screen.
move_to_key() {
    local ox oy x y
    read -r ox oy <<<"$(e2e_client_origin)"
    read -r x y <<<"$(e2e_key_centre "${QUORVANE_KEY_INDEX[$1]:-$1}")"
    xdotool mousemove $((ox + x)) $((oy + y)) || e2e_fail "xdotool could not move to $1"
}
move_off_keys() {
    local ox oy
    read -r ox oy <<<"$(e2e_client_origin)"
    xdotool mousemove $((ox + 2)) $((oy + 2))
}
expect_nothing_held() {
    local held
    held=$("$E2E_TOOLS_DIR/quorvane_xprobe" held-keys) || e2e_fail "cannot read the server's keymap"
    [[ -z "$held" ]] || e2e_fail "$1: keys still held down on the X server: $(paste -sd, <<<"$held")"
}

# Held keys repeat, at the server's rate, by default.
xset r rate 300 25
start_with
move_to_key A
xdotool mousedown 1
sleep 1.5
xdotool mouseup 1
sleep 0.6
run=$(typed_text)
[[ "$run" =~ ^a+$ ]] || e2e_fail "holding A typed '$run', expected a run of a's"
# 300 ms, then 25 a second for 1.2 s: about 30; the machine may be slow.
((${#run} >= 5)) || e2e_fail "holding A for 1.5 s typed only ${#run} a's"
sleep 0.5
[[ "$(typed_text)" == "$run" ]] || e2e_fail "a's kept coming after the release: '$(typed_text)'"
expect_nothing_held "after holding A"
e2e_expect_focus_on "$terminal" "after holding A"
# A short press is one keystroke.
: >"$typed"
e2e_click_key S
expect_typed s "a click on S"
echo "held A for 1.5 s: ${#run} a's; a click: one s"
menu_height=$QUORVANE_MENU_HEIGHT
e2e_stop_quorvane

# Hover to type (the default delay, 1 s).
start_with hovertotype=1
move_to_key A
sleep 1.6
expect_typed a "resting on A"
sleep 1.5
expect_typed a "resting on A after it typed"
move_to_key S
sleep 0.3
move_to_key A
sleep 1.6
expect_typed aa "a brief pass over S, then back on A"
move_off_keys
expect_nothing_held "after hovering"
e2e_expect_focus_on "$terminal" "after hovering"
e2e_stop_quorvane
echo "hover: one a per visit, nothing from a brief pass"

# Zoom 150 %: 8760 x 4155 twips at 10 twips a pixel.
QUORVANE_ZOOM=150
start_with zoom=150
read -r _ _ width height <<<"$(e2e_window_geometry "$QUORVANE_WINDOW")"
((width == 876 && height - menu_height == 416)) \
    || e2e_fail "at 150 % the client area is ${width}x$((height - menu_height)), expected 876x416"
for key in A SHT A S; do e2e_click_key "$key"; sleep 0.05; done
expect_typed aAs "clicks at the keys' places at 150 %"
e2e_expect_focus_on "$terminal" "after clicking at 150 %"
expect_nothing_held "at 150 %"
e2e_quorvane_alive || e2e_fail "the program died"
echo "PASS: held keys repeat, hover types once per visit, 150 % is 876x416 and types"
