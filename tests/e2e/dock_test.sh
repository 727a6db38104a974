#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Dock → Bottom, chosen in Options → Preferences…: the keyboard spans the
# screen's width at its bottom edge, reserves its height with
# _NET_WM_STRUT_PARTIAL, a maximised xterm running `cat` ends above it, and
# clicks on its keys, which sit in the middle of the band (held below half
# the screen's height, they are narrower than it), type into the xterm,
# which keeps the focus. Dragging it
# away does not stick; Dock → Top moves the strip to the top edge. Dock →
# None removes the reservation and puts the window back where it floated, as
# large as it was. The choice is stored. Docked again, the keyboard follows
# the screen when RandR shrinks it.
source "$(dirname "${BASH_SOURCE[0]}")/program.sh"

# The window manager maximises the focused window on Super+Up, as a user would ask it to.
E2E_OPENBOX_KEYBINDS='<keybind key="W-Up"><action name="Maximize"/></keybind>'
e2e_start_x
e2e_skip_startup_question
read -r SCREEN_WIDTH SCREEN_HEIGHT < <(xdotool getdisplaygeometry)

e2e_start_quorvane
floating=$(e2e_window_geometry "$QUORVANE_WINDOW")
# On top, so the maximised xterm started next cannot hide it before it docks.
e2e_click_control AlwaysOnTop

typed="$E2E_TMP/typed.txt"
: >"$typed"
xterm -T quorvane-xterm -geometry 80x20+0+0 -e sh -c "stty -icanon -echo; exec cat >'$typed'" >"$E2E_TMP/xterm.out" 2>&1 &
e2e_track $!
E2E_TERMINAL_FILE=$typed
terminal=$(e2e_wait_for_window '^quorvane-xterm$')
e2e_focus_window "$terminal"
xdotool key super+Up || e2e_fail "cannot ask openbox to maximise the xterm"
maximised() { xprop -id "$terminal" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_VERT; }
e2e_wait_until "$E2E_TIMEOUT" maximised || e2e_fail "openbox did not maximise the xterm"
e2e_wait_for_settled_window "$terminal"

# choose_dock LETTER: Options → Preferences…, its Window page (Alt+W) and the
# Dock choice's mnemonic, all from the keyboard; Escape closes the window.
choose_dock() {
    e2e_open_preferences
    xdotool key alt+w sleep 0.3 key "alt+$1" sleep 0.3 key Escape || e2e_fail "cannot choose Dock → $1"
}

strut_of() { xprop -id "$1" _NET_WM_STRUT_PARTIAL 2>/dev/null | awk -F' = ' '/CARDINAL/ { print $2 }'; }

docked_at_bottom() {
    local x y width height
    read -r x y width height <<<"$(e2e_window_geometry "$QUORVANE_WINDOW")" || return 1
    ((x == 0 && width == SCREEN_WIDTH && y + height == SCREEN_HEIGHT)) || return 1
    [[ "$(strut_of "$QUORVANE_WINDOW")" == "0, 0, 0, $height, 0, 0, 0, 0, 0, 0, 0, $((SCREEN_WIDTH - 1))" ]]
}

terminal_ends_above() {
    local top=$1 y height
    read -r _ y _ height <<<"$(e2e_window_geometry "$terminal")" || return 1
    # Maximised: it reaches down to the keyboard, short of it by less than a text row.
    ((y + height <= top && y + height > top - 40))
}

choose_dock b
e2e_wait_until "$E2E_TIMEOUT" docked_at_bottom \
    || e2e_fail "not docked at the bottom: $(e2e_window_geometry "$QUORVANE_WINDOW"), strut '$(strut_of "$QUORVANE_WINDOW")'"
e2e_wait_for_settled_window "$QUORVANE_WINDOW"
read -r _ dock_top _ dock_height <<<"$(e2e_window_geometry "$QUORVANE_WINDOW")"
e2e_wait_until "$E2E_TIMEOUT" terminal_ends_above "$dock_top" \
    || e2e_fail "the maximised xterm ($(e2e_window_geometry "$terminal")) does not end at the keyboard's top $dock_top"
[[ "$(e2e_setting options dock)" == 1 ]] || e2e_fail "Dock → Bottom was not stored"

# Docked, the keys are shown at the scale that fits the window's height:
# the client area's twips over the height below the menu bar. The keys'
# area keeps its 8760 by 4155 twips' proportions, so its width follows, and
# it sits in the middle of the band: clicks aimed there type.
keys_height=$((dock_height - QUORVANE_MENU_HEIGHT))
QUORVANE_ZOOM=$(((keys_height * 100 * QUORVANE_TWIPS_PER_PIXEL + 4155 / 2) / 4155))
keys_width=$(((2 * 8760 * keys_height + 4155) / (2 * 4155)))
((keys_width < SCREEN_WIDTH - 100)) || e2e_fail "the docked keys are $keys_width px wide on a $SCREEN_WIDTH px screen: nothing to centre"
QUORVANE_KEYS_LEFT=$(((SCREEN_WIDTH - keys_width) / 2))
e2e_focus_window "$terminal"
# From the left end to the right of the main block: keys left where they floated would miss.
for key in C A F 15; do  # 15 is P
    e2e_click_key "$key"
    sleep 0.1
    e2e_expect_focus_on "$terminal" "after clicking $key docked"
done
e2e_expect_terminal_text "cafp" "clicks on the docked keyboard"
# The README's picture (docs/docked.png) when asked for: the whole screen as it is now.
if [[ -n "${QUORVANE_DOCK_SCREENSHOT:-}" ]]; then
    import -window root "$QUORVANE_DOCK_SCREENSHOT" || e2e_fail "cannot take the screenshot"
fi

# The window manager's move does not take it away from the edge.
xdotool windowmove "$QUORVANE_WINDOW" 100 100
sleep 0.5
e2e_wait_until "$E2E_TIMEOUT" docked_at_bottom || e2e_fail "moved away from the edge: $(e2e_window_geometry "$QUORVANE_WINDOW")"

# Dock → Top: the same strip at the top edge; the maximised xterm begins below it.
docked_at_top() {
    local x y width height
    read -r x y width height <<<"$(e2e_window_geometry "$QUORVANE_WINDOW")" || return 1
    ((x == 0 && y == 0 && width == SCREEN_WIDTH)) || return 1
    [[ "$(strut_of "$QUORVANE_WINDOW")" == "0, 0, $height, 0, 0, 0, 0, 0, 0, $((SCREEN_WIDTH - 1)), 0, 0" ]]
}
terminal_begins_below() {
    local y
    read -r _ y _ <<<"$(e2e_window_geometry "$terminal")" || return 1
    ((y >= $1 && y < $1 + 40))  # its title bar lies between
}
choose_dock t
e2e_wait_until "$E2E_TIMEOUT" docked_at_top \
    || e2e_fail "not docked at the top: $(e2e_window_geometry "$QUORVANE_WINDOW"), strut '$(strut_of "$QUORVANE_WINDOW")'"
read -r _ _ _ dock_height <<<"$(e2e_window_geometry "$QUORVANE_WINDOW")"
e2e_wait_until "$E2E_TIMEOUT" terminal_begins_below "$dock_height" \
    || e2e_fail "the maximised xterm ($(e2e_window_geometry "$terminal")) does not begin below the keyboard ($dock_height px)"
[[ "$(e2e_setting options dock)" == 2 ]] || e2e_fail "Dock → Top was not stored"

QUORVANE_ZOOM=100
QUORVANE_KEYS_LEFT=0
choose_dock n
undocked() { [[ "$(e2e_window_geometry "$QUORVANE_WINDOW")" == "$floating" && -z "$(strut_of "$QUORVANE_WINDOW")" ]]; }
e2e_wait_until "$E2E_TIMEOUT" undocked \
    || e2e_fail "undocked at $(e2e_window_geometry "$QUORVANE_WINDOW") (was $floating), strut '$(strut_of "$QUORVANE_WINDOW")'"
e2e_wait_until "$E2E_TIMEOUT" terminal_ends_above "$SCREEN_HEIGHT" \
    || e2e_fail "the maximised xterm ($(e2e_window_geometry "$terminal")) did not take the screen back"
[[ "$(e2e_setting options dock)" == 0 ]] || e2e_fail "Dock → None was not stored"

e2e_focus_window "$terminal"
e2e_click_key A
e2e_expect_terminal_text "a" "a click after undocking"
# The screen shrinks while docked (RandR): the keyboard follows its new width and bottom.
choose_dock b
e2e_wait_until "$E2E_TIMEOUT" docked_at_bottom || e2e_fail "not docked at the bottom again"
command -v xrandr >/dev/null || e2e_fail "xrandr is not installed (x11-xserver-utils)"
xrandr --newmode 1024x700 60 1024 1100 1200 1300 700 710 720 730 \
    && xrandr --addmode screen 1024x700 && xrandr --output screen --mode 1024x700 \
    || e2e_fail "cannot resize the Xvfb screen with xrandr"
read -r SCREEN_WIDTH SCREEN_HEIGHT < <(xdotool getdisplaygeometry)
((SCREEN_WIDTH == 1024 && SCREEN_HEIGHT == 700)) || e2e_fail "the screen is ${SCREEN_WIDTH}x$SCREEN_HEIGHT after resizing"
e2e_wait_until "$E2E_TIMEOUT" docked_at_bottom \
    || e2e_fail "after the screen shrank: $(e2e_window_geometry "$QUORVANE_WINDOW"), strut '$(strut_of "$QUORVANE_WINDOW")'"

e2e_quorvane_alive || e2e_fail "the program died"
echo "PASS: docked at the bottom and top with the height reserved, typed, undocked back, followed a screen resize"
