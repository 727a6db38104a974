#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A Wayland session whose compositor offers no way to type (GNOME and KDE
# give ordinary clients none), refuses the virtual keyboard it lists, or
# whose display cannot be reached: the
# keyboard says so on stderr, names the route in --version, and still types
# into X11 programs through XTest. Runs on Xvfb beside a bare Wayland display
# that offers a seat and nothing else.
source "$(dirname "${BASH_SOURCE[0]}")/program.sh"

e2e_start_x
e2e_skip_startup_question
"$E2E_TOOLS_DIR/quorvane_bare_compositor" quorvane-bare >"$E2E_TMP/bare.out" 2>&1 &
e2e_track $!
"$E2E_TOOLS_DIR/quorvane_bare_compositor" quorvane-refusing --refuse >"$E2E_TMP/refusing.out" 2>&1 &
e2e_track $!
e2e_wait_until "$E2E_TIMEOUT" grep -qx ready "$E2E_TMP/bare.out" || e2e_fail "the bare compositor did not start"
e2e_wait_until "$E2E_TIMEOUT" grep -qx ready "$E2E_TMP/refusing.out" || e2e_fail "the refusing compositor did not start"

typed="$E2E_TMP/typed.txt"
e2e_start_terminal "$typed" 40x5+700+0
e2e_focus_window "$E2E_TERMINAL_WINDOW"

# display | the route --version names (it asks for no keyboard, so a
# refusal shows only at a start) | what stderr must say at the start
cases=$(cat <<'CASES'
quorvane-bare     | X11 (XTest)                | quorvane: this Wayland compositor offers no virtual keyboard (zwp_virtual_keyboard_manager_v1): keys reach only X11 programs
nowhere-9         | X11 (XTest)                | quorvane: the Wayland display cannot be reached: keys reach only X11 programs
quorvane-refusing | Wayland (virtual keyboard) | quorvane: the Wayland compositor refused a virtual keyboard: keys reach only X11 programs
CASES
)
while IFS='|' read -r display route message; do
    display=$(echo $display) route=$(echo $route) message=$(echo $message)
    export WAYLAND_DISPLAY=$display
    [[ "$("$QUORVANE_PROGRAM" --version | tail -n 1)" == "Keys go out through: $route" ]] \
        || e2e_fail "$display: --version said '$("$QUORVANE_PROGRAM" --version)'"
    : >"$E2E_TMP/quorvane.out"
    e2e_start_quorvane
    e2e_wait_until "$E2E_TIMEOUT" grep -qxF "$message" "$E2E_TMP/quorvane.out" \
        || e2e_fail "$display: stderr did not say '$message': $(cat "$E2E_TMP/quorvane.out")"
    e2e_expect_focus_on "$E2E_TERMINAL_WINDOW" "$display: showing the keyboard"
    e2e_click_key A
    e2e_click_key SHT
    e2e_click_key A
    e2e_expect_terminal_text aA "$display"
    e2e_stop_quorvane
done <<<"$cases"
# An X11 desktop with a Wayland display's name left over (a nested
# compositor's): an X11 session like any other, nothing to say.
export XDG_SESSION_TYPE=x11 WAYLAND_DISPLAY=quorvane-bare
: >"$E2E_TMP/quorvane.out"
e2e_start_quorvane
e2e_click_key A
e2e_expect_terminal_text a "an X11 desktop"
[[ ! -s "$E2E_TMP/quorvane.out" ]] || e2e_fail "an X11 desktop got a notice: $(cat "$E2E_TMP/quorvane.out")"
e2e_stop_quorvane
echo "PASS: with no route to Wayland programs the keyboard said why and typed into X11 programs"
