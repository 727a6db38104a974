#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# In a headless KDE Plasma (KWin) session with a German layout, where there
# is no virtual keyboard, clicks on the keyboard's keys arrive in a native
# Wayland program (a GTK entry) through KWin's fake input, which KWin offers
# because the program's desktop entry asks for it: letters, Shift, a sticky
# Ctrl, Enter, Caps Lock, ü, @ by AltGr, exactly.
source "$(dirname "${BASH_SOURCE[0]}")/program.sh"
source "$(dirname "${BASH_SOURCE[0]}")/wayland/sway_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/wayland/mutter_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/wayland/kwin_lib.sh"
sway_reexec_unprivileged "$@"
mutter_reexec_on_session_bus "$@"

# On the German layout the keys' legends follow: the key right of P is Ü, Y and Z swap.
QUORVANE_KEY_INDEX+=([Q]=16 [UE]=81 [ALTGR]=49 [Z]=24)

kwin_start de
typed="$E2E_TMP/typed.txt"
: >"$typed"
GDK_BACKEND=wayland /usr/bin/python3 "$SWAY_DIR/entry_logger.py" "$typed" >"$E2E_TMP/entry.log" 2>&1 &
e2e_track $!
e2e_wait_until "$E2E_TIMEOUT" test -e "$typed.ready" || e2e_fail "the GTK entry did not show: $(tail -n 3 "$E2E_TMP/entry.log")"
[[ "$("$QUORVANE_PROGRAM" --version | tail -n 1)" == "Keys go out through: KWin fake input (org_kde_kwin_fake_input)" ]] \
    || e2e_fail "--version on KWin said '$("$QUORVANE_PROGRAM" --version)'"
e2e_skip_startup_question
e2e_start_quorvane
sleep 0.5

# One case a line: the keys clicked | the entry's text after them (or <activate> for Enter).
cases=$(cat <<'CASES'
A           | a
SHT A       | aA
Z           | aAz
SHT 7       | aAz/
UE          | aAz/\303\274
SHT UE      | aAz/\303\274\303\234
ALTGR Q     | aAz/\303\274\303\234@
CL A CL A   | aAz/\303\274\303\234@Aa
CTR A F     | f
Enter       | <activate>
CASES
)
last_line_is() { [[ "$(tail -n 1 "$typed")" == "$1" ]]; }
while IFS='|' read -r clicks text; do
    clicks=$(echo $clicks) text=$(printf "$(echo $text)")
    for key in $clicks; do e2e_click_key "$key"; done
    e2e_wait_until "$E2E_TIMEOUT" last_line_is "$text" \
        || e2e_fail "after $clicks the entry held '$(tail -n 1 "$typed")', expected '$text'"
done <<<"$cases"
grep -q 'quorvane:' "$E2E_TMP/quorvane.out" && e2e_fail "the program complained: $(cat "$E2E_TMP/quorvane.out")"
e2e_stop_quorvane

# A typist killed mid-text through KWin's fake input: nothing goes on arriving.
entry_length() { tail -n 1 "$typed" | wc -c; }
QUORVANE_SENDER=kde typist_killed_leaves_nothing_held entry_length
echo "PASS: a GTK entry got exactly what the clicks typed through KWin's fake input"
