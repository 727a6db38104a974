#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Show for Text Fields, in a private D-Bus session with the accessibility
# bus: the keyboard waits in the notification area; a GTK entry taking the
# focus brings it up within a second without taking the focus, and a click
# on a key types into the entry; the focus moving to a button puts it back;
# in a password entry, with word suggestions on, the strip offers no words.
# The bus going away leaves the keys typing; started again, it is joined
# again and the keyboard shows for a field once more.
source "$(dirname "${BASH_SOURCE[0]}")/program.sh"
e2e_reexec_on_session_bus -- "$@"

PYTHON=/usr/bin/python3
[[ -r /usr/share/presage/database_en.db ]] || e2e_fail "presage's English data is not installed (libpresage-data)"

e2e_with_suggestion_strip

e2e_require_tool quorvane_xprobe
# A failing step also shows what the keyboard and the GTK program said.
eval "e2e_plain_fail() $(declare -f e2e_fail | tail -n +2)"
e2e_fail() {
    echo "--- keyboard ---" >&2; tail -n 40 "$E2E_TMP/quorvane.out" >&2 2>/dev/null
    echo "--- text fields ---" >&2; tail -n 20 "$E2E_TMP/fields.txt" "$E2E_TMP/fields.out" >&2 2>/dev/null
    e2e_plain_fail "$@"
}
e2e_start_x
e2e_skip_startup_question
printf '[quorvane/options]\nautoshow=1\nwordsuggestions=1\n' >>"$(e2e_settings_file)"
export XDG_DATA_HOME="$E2E_TMP/data"

e2e_start_accessibility
launcher_pid=$E2E_A11Y_PID

# The keyboard needs the session bus to find the accessibility bus; with no
# StatusNotifier host on it, Qt still uses trayer's XEmbed area.
session_bus=$DBUS_SESSION_BUS_ADDRESS
e2e_start_tray
export DBUS_SESSION_BUS_ADDRESS=$session_bus
e2e_wait_for_window '^panel$' >/dev/null
e2e_start_quorvane
window=$QUORVANE_WINDOW
viewable() { e2e_window_viewable "$window"; }
hidden() { ! viewable; }
read -r kx ky kwidth kheight <<<"$(e2e_window_geometry "$window")"
e2e_click_control Minimize
e2e_wait_until "$E2E_TIMEOUT" hidden || e2e_fail "Minimize left the keyboard window on screen"
sleep 1  # the watcher has long been listening; a late start would prove nothing here

fields_log="$E2E_TMP/fields.txt"
: >"$fields_log"
"$PYTHON" "$(dirname "${BASH_SOURCE[0]}")/text_fields_tool.py" "$fields_log" >"$E2E_TMP/fields.out" 2>&1 &
fields_pid=$!
e2e_track "$fields_pid"
fields=$(e2e_wait_for_window '^Text fields$')
# The entry goes where the keyboard will come back: the keyboard must move off it.
xdotool windowmove --sync "$fields" $((kx + 40)) $((ky + 80)) >/dev/null 2>&1
e2e_wait_for_settled_window "$fields"
read -r fx fy fwidth _ <<<"$(e2e_window_geometry "$fields")"
((fx < kx + kwidth && fy < ky + kheight)) || e2e_fail "the test could not put the entry under the keyboard"
e2e_focus_window "$fields"
last_focus() { grep '^focus ' "$fields_log" | tail -n 1 | cut -d' ' -f2; }
focus_is() { [[ "$(last_focus)" == "$1" ]]; }
e2e_wait_until "$E2E_TIMEOUT" focus_is button || e2e_fail "the program did not start on its button: $(last_focus)"
sleep 1.5
hidden || e2e_fail "the keyboard showed for a button"

started=$(date +%s%N)
xdotool key shift+Tab
e2e_wait_until "$E2E_TIMEOUT" focus_is entry || e2e_fail "the entry did not take the focus: $(last_focus)"

e2e_wait_until "$E2E_TIMEOUT" viewable || e2e_fail "the keyboard did not show for the entry"
shown_after_ms=$((($(date +%s%N) - started) / 1000000))
echo "the keyboard showed ${shown_after_ms} ms after Shift+Tab moved the focus into the entry"
((shown_after_ms <= 3000)) || e2e_fail "the keyboard took ${shown_after_ms} ms to show for the entry"
e2e_wait_for_settled_window "$window"
e2e_expect_focus_on "$fields" "showing the keyboard for the entry"
# The entry's top 40 px (the field) are not covered, and the keyboard is on the screen.
read -r kx ky kwidth kheight <<<"$(e2e_window_geometry "$window")"
read -r screen_width screen_height < <(xdotool getdisplaygeometry)
if ((kx < fx + fwidth && fx < kx + kwidth && ky < fy + 40 && fy < ky + kheight)); then
    e2e_fail "the keyboard (${kwidth}x$kheight at $kx,$ky) covers the entry at $fx,$fy"
fi
((kx >= 0 && ky >= 0 && kx + kwidth <= screen_width && ky + kheight <= screen_height)) \
    || e2e_fail "the keyboard moved partly off the screen: ${kwidth}x$kheight at $kx,$ky"
focus_is entry || e2e_fail "the focus left the entry for $(last_focus)"

last_text() { grep "^text $1 " "$fields_log" | tail -n 1 | cut -d' ' -f3-; }
text_is() { [[ "$(last_text "$1")" == "$2" ]]; }
e2e_click_key T
e2e_wait_until "$E2E_TIMEOUT" text_is entry t || e2e_fail "a click on T typed '$(last_text entry)' into the entry"
e2e_click_key H
e2e_wait_until "$E2E_TIMEOUT" text_is entry th || e2e_fail "T, H typed '$(last_text entry)' into the entry"
sleep 0.5  # the strip shows new suggestions within 100 ms; leave room on a busy machine
e2e_click_suggestion 1
entry_has_word() { [[ "$(last_text entry)" =~ ^th[a-z]+\ $ ]]; }
e2e_wait_until "$E2E_TIMEOUT" entry_has_word \
    || e2e_fail "in the entry the first suggestion typed '$(last_text entry)', expected a word starting 'th'"
e2e_expect_focus_on "$fields" "typing into the entry"
focus_is entry || e2e_fail "typing moved the focus to $(last_focus)"

# Tab to the button: the keyboard goes back to the notification area after about a second.
xdotool key Tab
e2e_wait_until "$E2E_TIMEOUT" focus_is button || e2e_fail "Tab did not move the focus to the button"
sleep 0.5
viewable || e2e_fail "the keyboard went away at once; it should wait about a second"
e2e_wait_until "$E2E_TIMEOUT" hidden || e2e_fail "the keyboard stayed on screen with the focus on a button"

# Tab to the password entry: shown again; T, H and the strip's first slot type only "th".
xdotool key Tab
e2e_wait_until "$E2E_TIMEOUT" focus_is password || e2e_fail "Tab did not move the focus to the password entry"
e2e_wait_until "$E2E_TIMEOUT" viewable || e2e_fail "the keyboard did not show for the password entry"
e2e_wait_for_settled_window "$window"
e2e_click_key T
e2e_click_key H
e2e_wait_until "$E2E_TIMEOUT" text_is password th || e2e_fail "T, H typed '$(last_text password)' into the password entry"
sleep 0.8  # time for suggestions to show, were there any
e2e_click_suggestion 1
sleep 0.8
text_is password th || e2e_fail "the strip offered a word in the password field: it now holds '$(last_text password)'"
e2e_expect_focus_on "$fields" "typing into the password entry"
import -window root "$E2E_TMP/auto-show.png" 2>/dev/null || true
[[ -n "${QUORVANE_SCREENSHOT:-}" ]] && cp "$E2E_TMP/auto-show.png" "$QUORVANE_SCREENSHOT"
# 4,000 focus changes at once, ending in the entry: the keyboard takes the
# latest, stays up, and a click still types at once.
kill -USR1 "$fields_pid"
burst_done() { grep -q '^burst done' "$fields_log"; }
e2e_wait_until 60 burst_done || e2e_fail "the GTK program did not finish its focus burst"
focus_is entry || e2e_fail "the burst ended in $(last_focus), not the entry"
e2e_wait_until "$E2E_TIMEOUT" viewable || e2e_fail "the keyboard is not up after the focus burst into the entry"
started=$(date +%s%N)
e2e_click_key T
# GTK selects an entry's text as it takes the focus, so T replaces it.
e2e_wait_until "$E2E_TIMEOUT" text_is entry t || e2e_fail "after the burst T typed '$(last_text entry)' into the entry"
echo "after the focus burst a click typed within $((($(date +%s%N) - started) / 1000000)) ms"
sleep 2
viewable || e2e_fail "the keyboard went away with the focus still in the entry"
# The accessibility bus goes away: the keyboard stays, and keys still type.
kill "$launcher_pid"
e2e_wait_until "$E2E_TIMEOUT" eval '! e2e_a11y_bus_up' || e2e_fail "the accessibility bus did not go away"
sleep 3  # the keyboard notices within 2 s
e2e_quorvane_alive || e2e_fail "the program died with the accessibility bus"
e2e_click_key H
e2e_wait_until "$E2E_TIMEOUT" text_is entry th || e2e_fail "with the bus gone H typed '$(last_text entry)' into the entry"
e2e_quorvane_alive || e2e_fail "the program died"
[[ ! -e "$XDG_DATA_HOME/Quorvane" ]] || e2e_fail "learning is off, yet a learned-words folder was made"

# The accessibility bus comes back (its launcher started again): the keyboard
# joins it as its name appears on the session bus and shows again for an entry
# of a GTK program started on the new bus (the old one's link died with the bus).
"$E2E_A11Y_LAUNCHER" --launch-immediately >"$E2E_TMP/a11y-bus-2.out" 2>&1 &
e2e_track $!
e2e_wait_until "$E2E_TIMEOUT" e2e_a11y_bus_up || e2e_fail "the accessibility bus did not come back"
kill "$fields_pid"
wait "$fields_pid" 2>/dev/null
e2e_click_control Minimize
e2e_wait_until "$E2E_TIMEOUT" hidden || e2e_fail "Minimize left the keyboard window on screen"
fields_log="$E2E_TMP/fields-2.txt"
: >"$fields_log"
"$PYTHON" "$(dirname "${BASH_SOURCE[0]}")/text_fields_tool.py" "$fields_log" >"$E2E_TMP/fields-2.out" 2>&1 &
fields_pid=$!
e2e_track "$fields_pid"
fields=$(e2e_wait_for_window '^Text fields$')
e2e_focus_window "$fields"
e2e_wait_until "$E2E_TIMEOUT" focus_is button || e2e_fail "the second GTK program did not start on its button"
# Into the entry and back out until the keyboard, having joined the new bus, shows for it.
shown_again() {
    xdotool key shift+Tab
    e2e_wait_until 3 viewable && return 0
    xdotool key Tab
    sleep 1.5
    return 1
}
rejoin_started=$(date +%s)
e2e_wait_until 60 shown_again || e2e_fail "the keyboard did not show for an entry on the restarted accessibility bus"
echo "the keyboard showed for an entry on the restarted bus within $(($(date +%s) - rejoin_started)) s"
focus_is entry || e2e_fail "the focus left the entry for $(last_focus)"
e2e_wait_for_settled_window "$window"
e2e_click_key T
e2e_wait_until "$E2E_TIMEOUT" text_is entry t || e2e_fail "on the restarted bus T typed '$(last_text entry)' into the entry"
e2e_expect_focus_on "$fields" "typing on the restarted bus"

# Exit: the program ends cleanly, letting go of the bus.
e2e_click_control Exit
e2e_wait_until "$E2E_TIMEOUT" e2e_quorvane_gone || e2e_fail "the program still runs after Exit"
wait "$QUORVANE_PID"
exit_status=$?
((exit_status == 0)) || e2e_fail "after Exit the program ended with status $exit_status"
echo PASS
