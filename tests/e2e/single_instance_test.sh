#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# One keyboard per user and display. A second start hands over to the running
# keyboard and ends with status 0; the running one comes back on screen,
# minimised by the window manager or hidden in the notification area (trayer
# here) by its own Minimize, without taking the focus from the application
# being typed into. A copy on another X server is
# another keyboard. A socket left behind by a copy killed with SIGKILL does not
# keep the next start from running.
source "$(dirname "${BASH_SOURCE[0]}")/program.sh"

e2e_require_tool quorvane_xprobe
e2e_start_x
e2e_start_tray
e2e_skip_startup_question
e2e_start_keylog "$E2E_TMP/keylog.txt"
e2e_start_quorvane
e2e_expect_focus_on "$E2E_KEYLOG_WINDOW" "showing the keyboard"
window=$QUORVANE_WINDOW
first=$QUORVANE_PID
socket="$XDG_RUNTIME_DIR/quorvane-$(id -u)-display-${DISPLAY#:}"
[[ -S "$socket" ]] || e2e_fail "the running keyboard listens on no socket $socket: $(ls -la "$XDG_RUNTIME_DIR")"

hidden_state() { xprop -id "$window" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_HIDDEN; }
minimised() { ! e2e_window_viewable "$window" && hidden_state; }
back() { e2e_window_viewable "$window" && ! hidden_state; }
keyboard_windows() { xdotool search --onlyvisible --name "$QUORVANE_TITLE_REGEX" 2>/dev/null | grep -c .; }

# start_again WHAT: a second start must end at once with status 0, saying nothing.
start_again() {
    local status started=$SECONDS
    timeout 10 "$QUORVANE_PROGRAM" >"$E2E_TMP/again.out" 2>&1
    status=$?
    ((status == 0)) || e2e_fail "$1: the second start ended with status $status: $(cat "$E2E_TMP/again.out")"
    [[ ! -s "$E2E_TMP/again.out" ]] || e2e_fail "$1: the second start printed: $(cat "$E2E_TMP/again.out")"
    ((SECONDS - started <= 3)) || e2e_fail "$1: the second start took $((SECONDS - started)) s"
}

# --- Minimised by the window manager.
xdotool windowminimize "$window" || e2e_fail "xdotool could not minimise the keyboard"
e2e_wait_until "$E2E_TIMEOUT" minimised || e2e_fail "the keyboard did not get minimised: $(xprop -id "$window" _NET_WM_STATE)"
start_again "minimised by the window manager"
e2e_wait_until "$E2E_TIMEOUT" back \
    || e2e_fail "the second start did not bring the minimised keyboard back: $(xprop -id "$window" _NET_WM_STATE)"
e2e_expect_focus_on "$E2E_KEYLOG_WINDOW" "after the second start"
[[ $(keyboard_windows) == 1 ]] || e2e_fail "$(keyboard_windows) keyboard windows after the second start"
e2e_wait_for_settled_window "$window"
e2e_expect_typed "a click after coming back" "a" e2e_click_key A

# --- Hidden in the notification area by its own Minimize.
in_tray() { ! e2e_window_viewable "$window" && ! hidden_state; }
e2e_click_control Minimize
e2e_wait_until "$E2E_TIMEOUT" in_tray || e2e_fail "Minimize did not hide the keyboard in the notification area"
start_again "hidden in the notification area"
e2e_wait_until "$E2E_TIMEOUT" back || e2e_fail "the second start did not bring the keyboard back from the notification area"
e2e_expect_focus_on "$E2E_KEYLOG_WINDOW" "after the start following Minimize"
e2e_wait_for_settled_window "$window"
e2e_expect_typed "a click after coming back from the notification area" "a" e2e_click_key A
e2e_quorvane_alive || e2e_fail "the first keyboard died"

# --- Another X server: another keyboard.
other_display_file="$E2E_TMP/other-display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$other_display_file" >"$E2E_TMP/xvfb-other.log" 2>&1 &
e2e_track $!
e2e_wait_until "$E2E_TIMEOUT" grep -q '[0-9]' "$other_display_file" || e2e_fail "the second Xvfb did not start"
other=":$(tr -dc '0-9' <"$other_display_file")"
DISPLAY=$other "$QUORVANE_PROGRAM" >"$E2E_TMP/other.out" 2>&1 &
other_pid=$!
e2e_track "$other_pid"
on_other() { DISPLAY=$other xdotool search --onlyvisible --name "$QUORVANE_TITLE_REGEX" >/dev/null 2>&1; }
e2e_wait_until "$E2E_TIMEOUT" on_other \
    || e2e_fail "no keyboard came up on the second display $other: $(cat "$E2E_TMP/other.out")"
kill -0 "$other_pid" 2>/dev/null || e2e_fail "the keyboard on $other ended: $(cat "$E2E_TMP/other.out")"
[[ $(keyboard_windows) == 1 ]] || e2e_fail "the start on $other changed the keyboards on $DISPLAY"
kill "$other_pid"

# --- A copy killed with SIGKILL leaves its socket; the next start runs anyway.
kill -9 "$first"
e2e_wait_until "$E2E_TIMEOUT" e2e_quorvane_gone || e2e_fail "the first keyboard survived SIGKILL"
[[ -S "$socket" ]] || e2e_fail "no stale socket to test with: SIGKILL removed $socket"
e2e_start_quorvane
sleep 0.5
e2e_quorvane_alive || e2e_fail "the start after a crash did not keep running: $(tail -n 5 "$E2E_TMP/quorvane.out")"
window=$QUORVANE_WINDOW
xdotool windowminimize "$window" && e2e_wait_until "$E2E_TIMEOUT" minimised || e2e_fail "cannot minimise the new keyboard"
start_again "after the crash"
e2e_wait_until "$E2E_TIMEOUT" back || e2e_fail "the new keyboard did not take over the socket: it did not come back"
echo PASS
