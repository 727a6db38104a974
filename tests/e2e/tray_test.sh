#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# "Minimize" hides the keyboard behind one icon in the notification area
# (trayer here); a click on the icon brings the keyboard back, minimizing
# again still shows one icon, and "Exit" ends the program and takes the
# icon away.
source "$(dirname "${BASH_SOURCE[0]}")/program.sh"

e2e_require_tool quorvane_xprobe
e2e_start_x
e2e_skip_startup_question

e2e_start_tray
panel=$(e2e_wait_for_window '^panel$')

e2e_start_quorvane
window=$QUORVANE_WINDOW

# The program's windows inside the notification area, as "id x y width height".
icons() {
    xwininfo -tree -id "$panel" 2>/dev/null | awk '/\("quorvane" "Quorvane"\)/ {
        split($0, parts, ")"); n = split(parts[2], geometry, /[ x+]+/)
        print $1, geometry[n - 1], geometry[n], geometry[2], geometry[3] }'
}
icon_count() { icons | grep -c .; }
icon_count_is() { [[ "$(icon_count)" == "$1" ]]; }
viewable() { e2e_window_viewable "$window"; }
hidden() { ! viewable; }

icon_count_is 0 || e2e_fail "an icon is in the notification area before Minimize: $(icons)"

e2e_click_control Minimize
e2e_wait_until "$E2E_TIMEOUT" hidden || e2e_fail "Minimize left the keyboard window on screen"
e2e_wait_until "$E2E_TIMEOUT" icon_count_is 1 || e2e_fail "after Minimize the notification area holds $(icon_count) icons of the program, expected 1"

# The icon's middle, on the screen.
read -r _ x y width height <<<"$(icons)"
sleep 0.3  # the notification area lays the new icon out
read -r _ x y width height <<<"$(icons)"
xdotool mousemove $((x + width / 2)) $((y + height / 2)) click 1 || e2e_fail "xdotool could not click the icon"
e2e_wait_until "$E2E_TIMEOUT" viewable || e2e_fail "clicking the icon did not bring the keyboard back"
e2e_wait_for_settled_window "$window"

e2e_click_control Minimize
e2e_wait_until "$E2E_TIMEOUT" hidden || e2e_fail "the second Minimize left the keyboard window on screen"
sleep 0.5  # give a second icon time to appear, if one would
icon_count_is 1 || e2e_fail "after the second Minimize the notification area holds $(icon_count) icons, expected 1"

read -r _ x y width height <<<"$(icons)"
xdotool mousemove $((x + width / 2)) $((y + height / 2)) click 1 || e2e_fail "xdotool could not click the icon"
e2e_wait_until "$E2E_TIMEOUT" viewable || e2e_fail "clicking the icon again did not bring the keyboard back"
e2e_wait_for_settled_window "$window"

e2e_click_control Exit
e2e_wait_until 5 e2e_quorvane_gone || e2e_fail "the program still runs 5 s after Exit"
e2e_wait_until "$E2E_TIMEOUT" icon_count_is 0 || e2e_fail "the icon stayed in the notification area after Exit: $(icons)"
echo PASS
