#!/usr/bin/env bash
# Switch scanning in the real program, a terminal holding the focus: with Step
# scanning stored, F12 (select) and F11 (next) choose keys whose keystrokes
# arrive in the terminal while the switch keys themselves never do; turned
# off from the Options menu, F11 and F12 belong to the terminal again.
source "$(dirname "${BASH_SOURCE[0]}")/program.sh"

e2e_require_tool quorvane_switch_keys_tool
command -v xterm >/dev/null || e2e_fail "xterm is not installed"
e2e_start_x
e2e_skip_startup_question
printf '[quorvane/options]\nscanning=2\n' >>"$(e2e_settings_file)"

e2e_start_quorvane

typed="$E2E_TMP/typed"
: >"$typed"
xterm -T quorvane-xterm -geometry 40x5+700+400 \
    -e sh -c "stty -icanon -echo; exec cat >'$typed'" >"$E2E_TMP/xterm.out" 2>&1 &
e2e_track $!
terminal=$(e2e_wait_for_window '^quorvane-xterm$')
e2e_focus_window "$terminal"
sleep 0.3  # the shell in the terminal sets the tty mode before cat reads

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
echo quit >&"$probe"

# expect_typed TEXT: the terminal got exactly TEXT since the last check. A
# "." typed after it marks the end, so a late stray key is still caught.
marks=0
all_typed=""
expect_typed() {
    xdotool key period
    marks=$((marks + 1))
    all_typed+="$1."
    e2e_wait_until "$E2E_TIMEOUT" bash -c "(( \$(tr -cd . <'$typed' | wc -c) >= $marks ))" \
        || e2e_fail "$2: the terminal did not get the marker: $(od -c "$typed")"
    [[ "$(cat "$typed")" == "$all_typed" ]] \
        || e2e_fail "$2: the terminal got $(od -c "$typed" | head -n 5), expected $(printf '%s' "$all_typed" | od -c | head -n 5)"
}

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
# A row entered and left with no choice types nothing; the scan is back at the first row after a pass.
xdotool key F12 F11 F11 F11 F11 F11 F11 F11 F11 F11 F11 F11 F11 F11 F11 F11 F11 F11
expect_typed "" "a pass through the first row"
e2e_expect_focus_on "$terminal" "after scanning"
e2e_quorvane_alive || e2e_fail "the program died"

# Off from the menu: File opens with a click, then the keyboard walks the
# menus (Qt gives an open menu the keyboard): Options, down to Scanning, Off.
read -r ox oy <<<"$(e2e_client_origin)"
xdotool mousemove $((ox + 12)) $((oy - QUORVANE_MENU_HEIGHT / 2)) click 1
sleep 0.3
xdotool key Right
sleep 0.2
xdotool key Down Down Down Right
sleep 0.2
xdotool key Return
scanning_stored_off() { [[ "$(e2e_setting options scanning)" == 0 ]]; }
e2e_wait_until "$E2E_TIMEOUT" scanning_stored_off \
    || e2e_fail "Scanning was not stored as 0 after choosing Off: $(cat "$(e2e_settings_file)")"
e2e_focus_window "$terminal"
xdotool key F12 F11
expect_typed "$F12$F11" "F12 F11 with scanning off"

echo "PASS"
