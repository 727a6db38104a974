#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The scanning switch keys: while grabbed, F12 and F11 reach our program and
# never the focused terminal, whatever lock key is on, and a held switch
# counts once; released (stop, or the object going away), the terminal gets
# them again. A key another program holds is an error naming it, and leaves
# nothing grabbed.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_require_tool quorvane_switch_keys_tool
e2e_start_x

typed="$E2E_TMP/typed"
e2e_start_terminal "$typed" 40x5+700+0
terminal=$E2E_TERMINAL_WINDOW
e2e_focus_window "$terminal"

# start_tool NAME: runs the tool reading commands from a pipe; `send NAME
# COMMAND` writes to it, its output goes to $E2E_TMP/NAME.out.
declare -A tool_fd
start_tool() {
    local fifo="$E2E_TMP/$1.in" fd
    mkfifo "$fifo"
    "$E2E_TOOLS_DIR/quorvane_switch_keys_tool" <"$fifo" >"$E2E_TMP/$1.out" 2>"$E2E_TMP/$1.err" &
    e2e_track $!
    exec {fd}>"$fifo"
    tool_fd[$1]=$fd
    e2e_wait_for_line "$E2E_TMP/$1.out" '^ready$'
}
send() { echo "$2" >&"${tool_fd[$1]}"; }
# expect NAME REGEX COUNT: the tool printed COUNT lines matching REGEX (waits for them, then checks no more came).
expect() {
    e2e_wait_for_line "$E2E_TMP/$1.out" "$2" "$3"
    local got
    got=$(e2e_count_lines "$E2E_TMP/$1.out" "$2")
    ((got == $3)) || e2e_fail "$1 printed $got lines matching /$2/, expected $3: $(cat "$E2E_TMP/$1.out")"
}

expect_typed() { e2e_expect_terminal_text "$@"; }

F12=$'\e[24~'
F11=$'\e[23~'

start_tool a
send a "start F12 F11"
expect a '^grabbed$' 1
xdotool key F12
expect a '^select$' 1
xdotool key F11 F11
expect a '^next$' 2
expect_typed ""

# Whatever lock keys are on.
xdotool key Num_Lock Caps_Lock
xdotool key F12 F11
expect a '^select$' 2
expect a '^next$' 3
xdotool key Num_Lock Caps_Lock
expect_typed ""

# A switch counts when it goes up, and once however long it is held (the
# server repeats a held key).
xdotool keydown F12
sleep 1.2
(($(e2e_count_lines "$E2E_TMP/a.out" '^select$') == 2)) || e2e_fail "a held switch counted before it went up"
xdotool keyup F12
expect a '^select$' 3
expect_typed ""

# Keys typed when a switch counts reach the focused terminal, not us: the
# switch key is up again by then, so its grab no longer holds the keyboard.
send a "type {a}"
expect a '^typing' 1
xdotool key F12
expect a '^select$' 4
expect_typed "a"
xdotool keydown F12
sleep 0.3
xdotool keyup F12
expect a '^select$' 5
expect_typed "a"
send a "type"
expect a '^typing' 2

# Released: the terminal gets both keys again.
send a "stop"
expect a '^stopped$' 1
xdotool key F12 F11
expect_typed "$F12$F11"

# Grabbed again after a stop.
send a "start F12 F11"
expect a '^grabbed$' 2
xdotool key F12
expect a '^select$' 6
expect_typed ""
send a "stop"
expect a '^stopped$' 2

# Another program holds F12: an error naming it, and F11 is not kept either.
start_tool b
send b "start F12"
expect b '^grabbed$' 1
send a "start F12 F11"
expect a '^error held F12: .*F12.*$' 1
xdotool key F11
expect_typed "$F11"
xdotool key F12
expect b '^select$' 1
expect a '^select$' 6
expect_typed ""
# Held as "next" by the other program: the error names that key.
send b "start F11"
expect b '^grabbed$' 2
send a "start F12 F11"
expect a '^error held F11: ' 1
xdotool key F12
expect_typed "$F12"
send b "quit"

# Once the other program has gone, the grab succeeds (the server drops its
# grabs when it notices the connection closed, so try a few times).
for _ in $(seq 50); do
    send a "start F12 F11"
    e2e_wait_until "$E2E_TIMEOUT" bash -c "tail -n 1 '$E2E_TMP/a.out' | grep -qE '^(grabbed|error)'"
    tail -n 1 "$E2E_TMP/a.out" | grep -qx grabbed && break
    sleep 0.1
done
tail -n 1 "$E2E_TMP/a.out" | grep -qx grabbed || e2e_fail "F12 could not be grabbed after the other program quit"
xdotool key F11
expect a '^next$' 4
expect_typed ""

# The object going away while the program runs releases the keys.
send a "destroy"
expect a '^destroyed$' 1
xdotool key F12 F11
expect_typed "$F12$F11"

# One switch only (automatic scanning): F11 stays with the application.
send a "create"
send a "start F12"
e2e_wait_for_line "$E2E_TMP/a.out" '^grabbed$' 4
xdotool key F11 F12
expect a '^select$' 7
expect_typed "$F11"

# Names the server does not know, and the same key twice, grab nothing.
send a "start NoSuchKey F11"
expect a '^error unknown NoSuchKey: ' 1
send a "start F12 F12"
expect a '^error same F12: ' 1
xdotool key F12 F11
expect_typed "$F12$F11"

echo "PASS"
