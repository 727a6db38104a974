#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# In a headless GNOME (mutter) session with a German layout, where there is
# no virtual keyboard, clicks on the keyboard's keys arrive in a native
# Wayland program (foot running a raw logger) through the remote desktop
# portal, byte for byte: letters, Shift, a sticky Ctrl, Enter, Caps Lock, ü,
# @ by AltGr. The permission is asked once and remembered; a portal that
# refuses or closes the session leaves a notice and no crash; GNOME's own
# remote desktop types the same when asked for by name.
source "$(dirname "${BASH_SOURCE[0]}")/program.sh"
source "$(dirname "${BASH_SOURCE[0]}")/wayland/sway_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/wayland/mutter_lib.sh"
sway_reexec_unprivileged "$@"
mutter_reexec_on_session_bus "$@"

# On the German layout the keys' legends follow: the key right of P is Ü, Y and Z swap.
QUORVANE_KEY_INDEX+=([Q]=16 [UE]=81 [ALTGR]=49 [Z]=24)

mutter_start de
typed="$E2E_TMP/typed.bin"
foot_logger_start "$typed"  # mutter focuses a new window

# No portal: the keyboard says where keys cannot go, and does not crash.
[[ "$("$QUORVANE_PROGRAM" --version | tail -n 1)" == "Keys go out through: X11 (XTest)" ]] \
    || e2e_fail "--version on GNOME without a portal said '$("$QUORVANE_PROGRAM" --version)'"
e2e_skip_startup_question
e2e_start_quorvane
e2e_wait_until "$E2E_TIMEOUT" grep -q 'GNOME takes keys from other programs only through the remote desktop portal' \
    "$E2E_TMP/quorvane.out" || e2e_fail "no word of the missing portal: $(cat "$E2E_TMP/quorvane.out")"
e2e_stop_quorvane

mutter_start_portal grant
[[ "$("$QUORVANE_PROGRAM" --version | tail -n 1)" == \
   "Keys go out through: Remote desktop portal (org.freedesktop.portal.RemoteDesktop)" ]] \
    || e2e_fail "--version on GNOME with the portal said '$("$QUORVANE_PROGRAM" --version)'"
: >"$E2E_TMP/quorvane.out"
e2e_start_quorvane
e2e_wait_until "$E2E_TIMEOUT" grep -q '^Start' "$E2E_TMP/portal.log" \
    || e2e_fail "the keyboard did not ask the portal at start: $(cat "$E2E_TMP/portal.log" "$E2E_TMP/quorvane.out")"
grep -q '^SelectDevices types=1 persist_mode=2 restore_token=$' "$E2E_TMP/portal.log" \
    || e2e_fail "the first start asked for something else: $(cat "$E2E_TMP/portal.log")"

# One case a line: the keys clicked | the bytes foot must read (printf escapes).
cases=$(cat <<'CASES'
A           | a
SHT A       | A
CTR C       | \003
Enter       | \r
Z           | z
SHT 7       | /
UE          | \303\274
SHT UE      | \303\234
ALTGR Q     | @
CL A CL A   | Aa
CL UE CL    | \303\234
Esc         | \033
CASES
)
expected=""
while IFS='|' read -r clicks bytes; do
    clicks=$(echo $clicks) bytes=$(echo $bytes)
    for key in $clicks; do e2e_click_key "$key"; done
    expected+=$bytes
    sway_expect_bytes "$typed" "$expected" "after $clicks"
done <<<"$cases"
grep 'quorvane:' "$E2E_TMP/quorvane.out" | grep -v 'waiting for the permission' \
    && e2e_fail "the program complained: $(cat "$E2E_TMP/quorvane.out")"

# A second start asks with the token the first was given: no second question.
token_file="$HOME/.local/state/quorvane/remote-desktop-token"
kept=$(cat "$token_file" 2>/dev/null)
[[ "$kept" == token-* ]] || e2e_fail "no restore token was kept: '$kept'"
[[ "$(stat -c %a "$token_file")" == 600 ]] \
    || e2e_fail "the restore token is readable by others"
e2e_stop_quorvane
: >"$E2E_TMP/portal.log"
e2e_start_quorvane
e2e_wait_until "$E2E_TIMEOUT" grep -q "^SelectDevices types=1 persist_mode=2 restore_token=$kept\$" "$E2E_TMP/portal.log" \
    || e2e_fail "the second start did not bring the kept token: $(cat "$E2E_TMP/portal.log")"
e2e_wait_until "$E2E_TIMEOUT" grep -q '^Start' "$E2E_TMP/portal.log" || e2e_fail "the second session did not start"
expected+=a
e2e_click_key A
sway_expect_bytes "$typed" "$expected" "A after a restart"
e2e_stop_quorvane

# The portal closes the session after a few key events: a notice, no crash, nothing half-typed held.
mutter_start_portal close-after=4
: >"$E2E_TMP/quorvane.out"
e2e_start_quorvane
e2e_wait_until "$E2E_TIMEOUT" grep -q '^Start' "$E2E_TMP/portal.log" || e2e_fail "no session with the closing portal"
sleep 0.5
# The silent key at start took two events; A takes the other two.
expected+=a
e2e_click_key A
sway_expect_bytes "$typed" "$expected" "A before the portal closed"
e2e_click_key A
e2e_wait_until "$E2E_TIMEOUT" grep -q 'the remote desktop session was closed: keys reach only X11 programs' \
    "$E2E_TMP/quorvane.out" || e2e_fail "no word of the closed session: $(cat "$E2E_TMP/quorvane.out")"
e2e_click_key A
sway_expect_bytes "$typed" "$expected" "after the session closed"
kill -0 "$QUORVANE_PID" 2>/dev/null || e2e_fail "the program ended when the portal closed the session"
e2e_stop_quorvane

# The user refuses: a notice, and the program goes on.
mutter_start_portal refuse
: >"$E2E_TMP/quorvane.out"
e2e_start_quorvane
e2e_wait_until "$E2E_TIMEOUT" grep -q 'typing into other programs was not allowed (remote desktop portal): keys reach only X11 programs' \
    "$E2E_TMP/quorvane.out" || e2e_fail "no word of the refusal: $(cat "$E2E_TMP/quorvane.out")"
e2e_click_key A
sleep 0.5
kill -0 "$QUORVANE_PID" 2>/dev/null || e2e_fail "the program ended when the permission was refused"
sway_expect_bytes "$typed" "$expected" "after the refusal"
e2e_stop_quorvane
mutter_stop_portal

# GNOME's own remote desktop, asked for by name, types the same.
: >"$E2E_TMP/quorvane.out"
"$QUORVANE_PROGRAM" --sender gnome >>"$E2E_TMP/quorvane.out" 2>&1 &
QUORVANE_PID=$!
e2e_track "$QUORVANE_PID"
e2e_wait_for_quorvane_window
sleep 0.5
for key in SHT A UE ALTGR Q; do e2e_click_key "$key"; done
expected+='A\303\274@'
sway_expect_bytes "$typed" "$expected" "through GNOME's own remote desktop"
e2e_stop_quorvane

# Characters outside the layout: mutter cannot type them, and the user is told.
QUORVANE_SENDER=gnome "$E2E_TOOLS_DIR/quorvane_wayland_sendkeys" $'{\xe4\xb8\xad}' '{a}' >"$E2E_TMP/sendkeys.out" 2>&1 \
    || e2e_fail "the send tool failed: $(cat "$E2E_TMP/sendkeys.out")"
grep -q 'lost: .* is not in the keyboard layout: the remote desktop types only what the layout holds' \
    "$E2E_TMP/sendkeys.out" || e2e_fail "no word of the character outside the layout: $(cat "$E2E_TMP/sendkeys.out")"
expected+=a
sway_expect_bytes "$typed" "$expected" "a after a character outside the layout"

# A typist killed mid-text through GNOME's remote desktop: nothing goes on arriving.
typed_size() { stat -c %s "$typed"; }
QUORVANE_SENDER=gnome typist_killed_leaves_nothing_held typed_size
echo "PASS: foot got exactly what the clicks typed through GNOME's remote desktop; refusals and a closed session said so"
