#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Word suggestions start afresh in another text field of the same window, as
# they do in another window: "th" typed in one GTK entry, then the focus moved
# to a second entry of the same window by a click, and "th" there offers
# what a fresh "th" offers, not words for "thth".
source "$(dirname "${BASH_SOURCE[0]}")/program.sh"
e2e_reexec_on_session_bus -- "$@"

PYTHON=/usr/bin/python3
e2e_with_suggestion_strip

e2e_start_x
e2e_skip_startup_question
printf '[quorvane/options]\nwordsuggestions=1\n' >>"$(e2e_settings_file)"
export XDG_DATA_HOME="$E2E_TMP/data"

e2e_start_accessibility

e2e_start_quorvane
read -r kx ky _ kheight <<<"$(e2e_window_geometry "$QUORVANE_WINDOW")"

fields_log="$E2E_TMP/fields.txt"
: >"$fields_log"
"$PYTHON" "$(dirname "${BASH_SOURCE[0]}")/text_fields_tool.py" "$fields_log" --second-entry \
    >"$E2E_TMP/fields.out" 2>&1 &
e2e_track $!
fields=$(e2e_wait_for_window '^Text fields$')
# Below the keyboard, so neither covers the other.
xdotool windowmove --sync "$fields" "$kx" $((ky + kheight + 40)) >/dev/null 2>&1
e2e_wait_for_settled_window "$fields"
e2e_focus_window "$fields"
last_focus() { grep '^focus ' "$fields_log" | tail -n 1 | cut -d' ' -f2; }
focus_is() { [[ "$(last_focus)" == "$1" ]]; }
text_of() { grep "^text $1 " "$fields_log" | tail -n 1 | cut -d' ' -f3-; }
# The entries' places, from the top of the window's client area (GTK's own layout: 8 px apart).
read -r fx fy fwidth fheight <<<"$(e2e_window_geometry "$fields")"
click_field() {  # click_field NAME ROW: a real click in the row's middle, the focus there
    e2e_click_at $((fx + fwidth / 2)) $((fy + $2))
    e2e_wait_until "$E2E_TIMEOUT" focus_is "$1" || e2e_fail "a click did not put the focus in $1: $(last_focus)"
}

# Rows: entry, button, password, second; each about a quarter of the window's height.
click_field entry $((fheight / 8))
e2e_click_key T
e2e_click_key H
sleep 0.5
e2e_click_suggestion 1
picked() { [[ "$(text_of entry)" =~ ^th[a-z]+\ $ ]]; }
e2e_wait_until "$E2E_TIMEOUT" picked || e2e_fail "the first pick typed '$(text_of entry)'"
fresh=$(text_of entry)

# "th" left unfinished in the first entry, then the same in the second.
e2e_click_key T
e2e_click_key H
sleep 0.5
click_field second $((fheight * 7 / 8))
sleep 0.5  # the focus event crosses the accessibility bus
e2e_click_key T
e2e_click_key H
sleep 0.5
e2e_click_suggestion 1
same() { [[ "$(text_of second)" == "$fresh" ]]; }
e2e_wait_until "$E2E_TIMEOUT" same \
    || e2e_fail "in the second entry \"th\" and the first suggestion typed '$(text_of second)', a fresh \"th\" typed '$fresh'"
echo "PASS: the second entry's \"th\" offered what a fresh \"th\" offers ('$fresh')"
