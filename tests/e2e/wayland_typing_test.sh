#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# In a headless sway session with a German keyboard layout, clicks on the
# keyboard's keys arrive in a native Wayland program (foot running a raw
# logger) byte for byte: letters, Shift, a sticky Ctrl, Enter, Caps Lock, ü,
# @ by AltGr, a picked suggestion word; the focus stays on foot throughout.
# Then an X11 program (xterm through XWayland) gets keys the same way, and
# after the program ends nothing is left held down.
source "$(dirname "${BASH_SOURCE[0]}")/program.sh"
source "$(dirname "${BASH_SOURCE[0]}")/wayland/sway_lib.sh"
sway_reexec_unprivileged "$@"

e2e_with_suggestion_strip
# On the German layout the keys' legends follow: the key right of P is Ü, Y and Z swap.
QUORVANE_KEY_INDEX+=([Q]=16 [UE]=81 [ALTGR]=49 [Z]=24)

sway_start de
[[ "$("$QUORVANE_PROGRAM" --version | tail -n 1)" == "Keys go out through: Wayland (virtual keyboard)" ]] \
    || e2e_fail "--version on sway said '$("$QUORVANE_PROGRAM" --version)'"
sway_start_pointer
typed="$E2E_TMP/typed.bin"
sway_start_target "$typed"
e2e_skip_startup_question
printf '[quorvane/options]\nwordsuggestions=1\n' >>"$(e2e_settings_file)"
export XDG_DATA_HOME="$E2E_TMP/data"
e2e_start_quorvane
grep -q 'quorvane:' "$E2E_TMP/quorvane.out" && e2e_fail "the program complained: $(cat "$E2E_TMP/quorvane.out")"
sway_target_focused || e2e_fail "showing the keyboard took the focus from foot"

# One case a line: the keys clicked | the bytes foot must read (printf escapes).
cases=$(cat <<'CASES'
A           | a
SHT A       | A
CTR C       | \003
Enter       | \r
Z           | z
SHT 7       | /
UE          | \303\274
ALTGR Q     | @
CL A CL A   | Aa
Esc         | \033
CASES
)
expected=""
while IFS='|' read -r clicks bytes; do
    clicks=$(echo $clicks) bytes=$(echo $bytes)
    for key in $clicks; do
        e2e_click_key "$key"
        sway_target_focused || e2e_fail "clicking $key took the focus from foot (on $(sway_focused_name))"
    done
    expected+=$bytes
    sway_expect_bytes "$typed" "$expected" "after $clicks"
done <<<"$cases"

# A picked word: T, H, then the first suggestion: "th", the rest of the word and a space.
e2e_click_key T
e2e_click_key H
sleep 0.5  # the strip fills within 100 ms; room for a busy machine
e2e_click_suggestion 1
sway_target_focused || e2e_fail "picking a suggestion took the focus from foot"
picked() { [[ "$(tail -c +$(( $(printf "$expected" | wc -c) + 1 )) "$typed")" =~ ^th[a-z]+\ $ ]]; }
e2e_wait_until "$E2E_TIMEOUT" picked || e2e_fail "the picked word did not arrive: $(od -c "$typed" | tail -n 3)"

# No window manager frames the keyboard here: a drag on its menu bar's free
# part moves it. The pointer goes in small steps, as a hand moves it: the
# compositor tells a window of the pointer only while it is over it.
glide() {  # glide FROM_X FROM_Y DX DY: twenty steps
    local step commands=()
    for step in $(seq 20); do commands+=("move $(($1 + $3 * step / 20)) $(($2 + $4 * step / 20))"); done
    local command
    for command in "${commands[@]}"; do sway_pointer "$command"; sleep 0.03; done
}
moved_to() { [[ "$(e2e_window_geometry "$QUORVANE_WINDOW" | cut -d' ' -f1-2)" == "$1 $2" ]]; }
read -r x y _ <<<"$(e2e_window_geometry "$QUORVANE_WINDOW")"
grip_x=$((x + 400)) grip_y=$((y + QUORVANE_MENU_HEIGHT / 2))
sway_pointer "move $grip_x $grip_y" press
glide "$grip_x" "$grip_y" -100 -80
sway_pointer release
e2e_wait_until "$E2E_TIMEOUT" moved_to $((x - 100)) $((y - 80)) \
    || e2e_fail "dragging the menu bar left the window at $(e2e_window_geometry "$QUORVANE_WINDOW"), from $x $y"
sway_target_focused || e2e_fail "moving the keyboard took the focus from foot"
size=$(stat -c %s "$typed")
e2e_click_key A
last_is_a() { (($(stat -c %s "$typed") == size + 1)) && [[ "$(tail -c 1 "$typed")" == a ]]; }
e2e_wait_until "$E2E_TIMEOUT" last_is_a || e2e_fail "A at the keyboard's new place typed $(tail -c 3 "$typed" | od -An -c)"

# An X11 program on the same session gets the keys too.
xtyped="$E2E_TMP/xtyped.bin"
sway_start_x_target "$xtyped"
sway_focus '[title="quorvane-xtarget"]'
e2e_click_key A
e2e_click_key SHT
e2e_click_key A
sway_expect_bytes "$xtyped" 'aA' "xterm through XWayland"

# The program ends: nothing arrives afterwards (a held key would repeat after 600 ms).
sway_focus '[app_id="quorvane-target"]'
size=$(stat -c %s "$typed")
e2e_click_key A
typed_size() { stat -c %s "$typed"; }
grown_by() { (($(typed_size) >= size + $1)); }
e2e_wait_until "$E2E_TIMEOUT" grown_by 1 || e2e_fail "foot got nothing once focused again"
e2e_stop_quorvane
sleep 1
[[ "$(typed_size)" == $((size + 1)) ]] \
    || e2e_fail "more than the one key arrived around the program's end: $(od -c "$typed" | tail -n 3)"
# Killed in the middle of typing: whatever arrived, nothing goes on arriving.
typist_killed_leaves_nothing_held typed_size

# Hover to type: resting the pointer on a key types it, no click.
e2e_skip_startup_question
printf '[quorvane/options]\nwordsuggestions=1\nhovertotype=1\nhoverdelay=500\n' >>"$(e2e_settings_file)"
e2e_start_quorvane
size=$(typed_size)
read -r ox oy <<<"$(e2e_client_origin)"
read -r kx ky <<<"$(e2e_key_centre "${QUORVANE_KEY_INDEX[A]}")"
sway_pointer "move $((ox + kx - 3)) $((oy + ky))" "move $((ox + kx)) $((oy + ky))"
e2e_wait_until "$E2E_TIMEOUT" last_is_a || e2e_fail "resting on A typed $(tail -c 3 "$typed" | od -An -c)"
sway_target_focused || e2e_fail "hovering took the focus from foot"

# The compositor goes away: the program ends on its own, saying why, without a crash.
: >"$E2E_TMP/quorvane.out"
kill -TERM "$SWAY_PID"
e2e_wait_until "$E2E_TIMEOUT" e2e_quorvane_gone \
    || e2e_fail "the program outlived its compositor: $(cat "$E2E_TMP/quorvane.out"; ps -o pid,stat,cmd -u "$(id -u)")"
wait "$QUORVANE_PID"
status=$?
((status == 1)) || e2e_fail "the program ended with status $status when the compositor went away: $(cat "$E2E_TMP/quorvane.out")"
grep -q 'the Wayland compositor closed our connection' "$E2E_TMP/quorvane.out" \
    || e2e_fail "the program did not say the compositor went away: $(cat "$E2E_TMP/quorvane.out")"
echo "PASS: foot and xterm got exactly what the clicks typed, the focus stayed on foot, nothing held after exit or a kill"
