#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Switch scanning in the real program, a terminal holding the focus: with Step
# scanning stored, F12 (select) and F11 (next) choose keys whose keystrokes
# arrive in the terminal while the switch keys themselves never do; turned
# off from the Options menu, or the keyboard hidden in the notification area,
# F11 and F12 belong to the terminal again. On German the ISO key is scanned
# in its row and types "<".
source "$(dirname "${BASH_SOURCE[0]}")/program.sh"

e2e_require_tool quorvane_switch_keys_tool
e2e_require_tool quorvane_xprobe
e2e_start_x
e2e_skip_startup_question
e2e_start_tray
printf '[quorvane/options]\nscanning=2\n' >>"$(e2e_settings_file)"

e2e_start_quorvane

typed="$E2E_TMP/typed"
e2e_start_terminal "$typed" 40x5+700+400
terminal=$E2E_TERMINAL_WINDOW
e2e_focus_window "$terminal"

# A second program asking for the switch keys is refused while the keyboard
# holds them (the grab is made once the window is shown).
probe_fifo="$E2E_TMP/probe.in"
mkfifo "$probe_fifo"
"$E2E_TOOLS_DIR/quorvane_switch_keys_tool" <"$probe_fifo" >"$E2E_TMP/probe.out" 2>&1 &
e2e_track $!
exec {probe}>"$probe_fifo"
e2e_wait_for_line "$E2E_TMP/probe.out" '^ready$'
keys_held_by_keyboard() {
    echo "start $1" >&"$probe"
    e2e_wait_until "$E2E_TIMEOUT" bash -c "tail -n 1 '$E2E_TMP/probe.out' | grep -qE '^(grabbed|error)'" || return 1
    if tail -n 1 "$E2E_TMP/probe.out" | grep -q '^grabbed'; then
        echo stop >&"$probe"
        e2e_wait_for_line "$E2E_TMP/probe.out" '^stopped$' "$(e2e_count_lines "$E2E_TMP/probe.out" '^grabbed$')"
        return 1
    fi
    tail -n 1 "$E2E_TMP/probe.out" | grep -q "^error held $1: "
}
e2e_wait_until "$E2E_TIMEOUT" keys_held_by_keyboard F12 || e2e_fail "the keyboard does not hold F12: $(cat "$E2E_TMP/probe.out")"
keys_held_by_keyboard F11 || e2e_fail "the keyboard does not hold F11 in Step scanning"

expect_typed() { e2e_expect_terminal_text "$@"; }

ESC=$'\e'
F12=$'\e[24~'
F11=$'\e[23~'

# Select the first row, select its first key: Esc.
xdotool key F12 F12
expect_typed "$ESC" "F12 F12"
e2e_expect_focus_on "$terminal" "after choosing Esc by scanning"
# Next row, select it, select its first key: the backquote.
xdotool key F11 F12 F12
expect_typed '`' "F11 F12 F12"
# On German the ISO key shows left of the left SHT, so it is the first key of
# the fifth row; back on US it is gone and that row starts at SHT again.
command -v setxkbmap >/dev/null || e2e_fail "setxkbmap is not installed (x11-xkb-utils)"
setxkbmap de || e2e_fail "setxkbmap de failed"
sleep 0.5
xdotool key F11 F11 F11 F11 F12 F12
expect_typed "<" "the ISO key chosen by scanning on de"
setxkbmap us || e2e_fail "setxkbmap us failed"
sleep 0.5
# SHT (armed, nothing typed yet), then the first key of the second row.
xdotool key F11 F11 F11 F11 F12 F12 F11 F12 F12
expect_typed "~" "SHT chosen by scanning on us, then the backquote key"
# A row entered and left with no choice types nothing; the scan is back at the first row after a pass.
xdotool key F12 F11 F11 F11 F11 F11 F11 F11 F11 F11 F11 F11 F11 F11 F11 F11 F11 F11
expect_typed "" "a pass through the first row"
e2e_expect_focus_on "$terminal" "after scanning"
e2e_quorvane_alive || e2e_fail "the program died"

# choose_scanning DOWNS: picks the item DOWNS places below "Off" in
# Options > Scanning. File opens with a click, then the keyboard walks the
# menus (Qt gives an open menu the keyboard). Counted from the menu's end,
# which Up from its first item wraps round to: Set Defaults, Preferences…,
# Scanning (separators are skipped).
choose_scanning() {
    local ox oy
    read -r ox oy <<<"$(e2e_client_origin)"
    xdotool mousemove $((ox + 12)) $((oy - QUORVANE_MENU_HEIGHT / 2)) click 1
    sleep 0.3
    xdotool key Right  # Options, its first item active
    sleep 0.2
    xdotool key Up Up Up
    xdotool key Right  # Scanning, "Off" active
    sleep 0.2
    for ((i = 0; i < $1; i++)); do xdotool key Down; done
    xdotool key Return
    e2e_focus_window "$terminal"
}
scanning_stored_as() { [[ "$(e2e_setting options scanning)" == "$1" ]]; }

choose_scanning 0
e2e_wait_until "$E2E_TIMEOUT" scanning_stored_as 0 \
    || e2e_fail "Scanning was not stored as 0 after choosing Off: $(cat "$(e2e_settings_file)")"
xdotool key F12 F11
expect_typed "$F12$F11" "F12 F11 with scanning off"

# Step again from the menu: the switches are the keyboard's once more.
choose_scanning 2
e2e_wait_until "$E2E_TIMEOUT" scanning_stored_as 2 \
    || e2e_fail "Scanning was not stored as 2 after choosing Step: $(cat "$(e2e_settings_file)")"
sleep 0.2
xdotool key F12 F12
expect_typed "$ESC" "F12 F12 after choosing Step"

# Hidden in the notification area, the keyboard lets the switch keys go...
e2e_click_control Minimize
hidden() { ! e2e_window_viewable "$QUORVANE_WINDOW"; }
e2e_wait_until "$E2E_TIMEOUT" hidden || e2e_fail "Minimize left the keyboard window on screen"
e2e_focus_window "$terminal"
xdotool key F12 F11
expect_typed "$F12$F11" "F12 F11 with the keyboard hidden"
# ...and takes them back when it is shown again (here by a second start).
"$QUORVANE_PROGRAM" >>"$E2E_TMP/again.out" 2>&1
e2e_wait_until "$E2E_TIMEOUT" e2e_window_viewable "$QUORVANE_WINDOW" || e2e_fail "a second start did not show the keyboard"
e2e_wait_until "$E2E_TIMEOUT" keys_held_by_keyboard F12 || e2e_fail "the keyboard shown again does not hold F12"
e2e_focus_window "$terminal"
xdotool key F11 F12 F12
expect_typed '`' "F11 F12 F12 with the keyboard shown again"

echo "PASS"
