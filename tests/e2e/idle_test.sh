#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Idle: with every option on (word suggestions, hover to type, Show for Text
# Fields, scanning off) on a desktop whose session bus has no accessibility
# bus, the keyboard does not wake at all while nothing happens (no thread of
# its process switches in 10 s). An accessibility bus started later is
# joined at once, without looking for it: the keyboard shows for a GTK
# entry on it within a few seconds.
source "$(dirname "${BASH_SOURCE[0]}")/program.sh"
# A session bus with no activatable services: nothing starts an accessibility bus by itself.
e2e_reexec_on_session_bus "$(dirname "${BASH_SOURCE[0]}")/wayland/private_session_bus.conf" -- "$@"

e2e_start_x
e2e_skip_startup_question
printf '[quorvane/options]\nautoshow=1\nwordsuggestions=1\nhovertotype=1\nrepeatkeys=1\nscanning=0\n' \
    >>"$(e2e_settings_file)"
export XDG_DATA_HOME="$E2E_TMP/data"
e2e_start_quorvane
window=$QUORVANE_WINDOW
viewable() { e2e_window_viewable "$window"; }
hidden() { ! viewable; }
e2e_click_control Minimize
e2e_wait_until "$E2E_TIMEOUT" hidden || e2e_fail "Minimize left the keyboard window on screen"
# The pointer away from the keys, then time for everything the start and the click set going.
xdotool mousemove 0 0
sleep 4

# Voluntary and involuntary context switches of every thread, "NAME COUNT" a line.
switches() {
    local task
    for task in /proc/"$QUORVANE_PID"/task/*; do
        echo "$(cat "$task/comm") $(awk '/ctxt_switches/ { sum += $2 } END { print sum }' "$task/status")"
    done
}
before=$(switches)
sleep 10
after=$(switches)
e2e_quorvane_alive || e2e_fail "the program died while idle"
if [[ "$before" != "$after" ]]; then
    e2e_fail "the idle program woke within 10 s; context switches per thread before and after:
$(paste <(echo "$before") <(echo "$after"))"
fi

# The accessibility bus comes: joined at once, the keyboard shows for an entry on it.
e2e_start_accessibility
fields_log="$E2E_TMP/fields.txt"
: >"$fields_log"
/usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/text_fields_tool.py" "$fields_log" >"$E2E_TMP/fields.out" 2>&1 &
e2e_track $!
fields=$(e2e_wait_for_window '^Text fields$')
e2e_focus_window "$fields"
focus_is() { grep '^focus ' "$fields_log" | tail -n 1 | grep -q " $1$"; }
e2e_wait_until "$E2E_TIMEOUT" focus_is button || e2e_fail "the GTK program did not start on its button"
xdotool key shift+Tab
e2e_wait_until "$E2E_TIMEOUT" focus_is entry || e2e_fail "the entry did not take the focus"
e2e_wait_until 3 viewable || e2e_fail "the keyboard did not show for the entry within 3 s of the bus coming"
e2e_expect_focus_on "$fields" "showing the keyboard for the entry"
echo PASS
