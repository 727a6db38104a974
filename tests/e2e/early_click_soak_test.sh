#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A seeded random session played twice on the real program against a
# terminal running `cat`: once as is (clicks may go out at the button's
# release) and once with QUORVANE_EARLY_KEYS=0 (the window sends every
# click). Clicks quick and slow, slides and warps off and back onto keys,
# holds, scanning steps and hover rests, mixed. Both sessions must type
# exactly the same, and leave no key held down.
# E2E_SEED=N plays another session; E2E_SOAK_ACTIONS=N sets its length.
source "$(dirname "${BASH_SOURCE[0]}")/program.sh"

e2e_require_tool quorvane_xprobe
seed=${E2E_SEED:-2112}
actions=${E2E_SOAK_ACTIONS:-250}
echo "seed $seed, $actions actions"
xprobe() { "$E2E_TOOLS_DIR/quorvane_xprobe" "$@"; }

e2e_start_x
# Repeats only after 3 s, so that a hold is never a repeat; the holds below are shorter.
xset r rate 3000 25
DESKTOP="1100 700"
# Keys the session uses: letters, a digit, Shift and Caps Lock.
KEYS=(A S F C 7 SHT CL)

key_point() {
    local ox oy x y
    read -r ox oy <<<"$(e2e_client_origin)"
    read -r x y <<<"$(e2e_key_centre "${QUORVANE_KEY_INDEX[$1]:-$1}")"
    echo "$((ox + x + ${2:-0})) $((oy + y + ${3:-0}))"
}
pick() { local items=("$@"); REPLY=${items[RANDOM % ${#items[@]}]}; }
pause() { sleep "0.0$((RANDOM % 9 + 1))"; }

# One random action, read from the seeded RANDOM; what it does is the same
# in both sessions, whatever the program does with it.
act() {
    local key other
    pick "${KEYS[@]}"; key=$REPLY
    pick "${KEYS[@]}"; other=$REPLY
    case $((RANDOM % 10)) in
    0 | 1 | 2)  # a click, held from 20 to 100 ms
        xdotool mousemove $(key_point "$key") mousedown 1 sleep "0.0$((RANDOM % 8 + 2))" mouseup 1 ;;
    3)  # a slide to another key or the desktop, warped or moved by hand
        xdotool mousemove $(key_point "$key") mousedown 1; pause
        if ((RANDOM % 2)); then xdotool mousemove $(key_point "$other"); else xprobe move $(key_point "$other"); fi
        pause; xdotool mouseup 1 ;;
    4)  # off the key and back where it was pressed
        xdotool mousemove $(key_point "$key") mousedown 1; pause
        if ((RANDOM % 2)); then xdotool mousemove $DESKTOP; else xprobe move $(key_point "$other"); fi
        pause; xdotool mousemove $(key_point "$key"); pause; xdotool mouseup 1 ;;
    5)  # a slip of a few pixels within the key
        xdotool mousemove $(key_point "$key") mousedown 1; pause
        xprobe move $(key_point "$key" $((RANDOM % 7 - 3)) $((RANDOM % 7 - 3))); xdotool mouseup 1 ;;
    6)  # a hold of up to a second
        xdotool mousemove $(key_point "$key") mousedown 1 sleep "0.$((RANDOM % 9 + 1))" mouseup 1 ;;
    7)  # scanning: a step or a choice
        pick F11 F11 F12; xdotool key "$REPLY" ;;
    8)  # a rest on a key: long enough to type it by hover, or not
        if ((RANDOM % 2)); then xdotool mousemove $(key_point "$key") sleep 1.7; else xdotool mousemove $(key_point "$key") sleep 0.3; fi ;;
    9)  # a scanning step while a key is held
        xdotool mousemove $(key_point "$key") mousedown 1; pause
        pick F11 F12; xdotool key "$REPLY"; pause; xdotool mouseup 1 ;;
    esac
    # Off the keys, so that no rest types by hover unasked.
    xdotool mousemove $DESKTOP
    sleep 0.1
}

# session NAME: plays the seeded actions with the program started afresh;
# what the terminal got lands in $E2E_TMP/NAME.
session() {
    local name=$1 i
    e2e_skip_startup_question
    printf '[quorvane/options]\nscanning=2\nhovertotype=1\n' >>"$(e2e_settings_file)"
    xdotool mousemove $DESKTOP
    e2e_start_quorvane
    # A raw terminal: Ctrl+C or Ctrl+S, which scanning may choose, are bytes like any other.
    : >"$E2E_TMP/$name"
    xterm -T "soak-$name" -geometry 40x5+700+400 \
        -e sh -c "stty raw -echo; exec cat >'$E2E_TMP/$name'" >"$E2E_TMP/xterm.out" 2>&1 &
    e2e_track $!
    local terminal
    terminal=$(e2e_wait_for_window "^soak-$name\$")
    sleep 0.3
    e2e_focus_window "$terminal"
    RANDOM=$seed
    for ((i = 0; i < actions; i++)); do act; done
    sleep 0.5
    e2e_focus_window "$terminal"
    # Every key up, none left down by the program.
    local held
    held=$(xprobe held-keys) || e2e_fail "cannot read the server's keymap"
    [[ -z "$held" ]] || e2e_fail "$name: keys still held down on the X server: $(paste -sd, <<<"$held")"
    e2e_quorvane_alive || e2e_fail "$name: the program died"
    e2e_stop_quorvane
    xdotool windowkill "$terminal" 2>/dev/null
    # The next session starts with Caps Lock off, as this one did.
    xset q | grep -q 'Caps Lock: *on' && xdotool key Caps_Lock
    rm -f "$(e2e_settings_file)"
}

QUORVANE_EARLY_KEYS=1 session early
QUORVANE_EARLY_KEYS=0 session window
! grep -q "went out early" "$E2E_TMP/quorvane.out" || e2e_fail "the program says: $(grep "went out early" "$E2E_TMP/quorvane.out")"
if ! cmp -s "$E2E_TMP/early" "$E2E_TMP/window"; then
    echo "early keys:" >&2; od -c "$E2E_TMP/early" | head -n 20 >&2
    echo "window only:" >&2; od -c "$E2E_TMP/window" | head -n 20 >&2
    e2e_fail "the two sessions typed differently (seed $seed)"
fi
[[ -s "$E2E_TMP/early" ]] || e2e_fail "the sessions typed nothing at all"
echo "PASS: both sessions typed the same $(wc -c <"$E2E_TMP/early") bytes"
