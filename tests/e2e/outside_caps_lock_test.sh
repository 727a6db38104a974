#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Caps Lock switched outside the keyboard (the physical key; here xdotool)
# counts from the very next click: a letter key still types its small letter,
# as the keyboard lifts the lock around it, and the lock is left as it was.
# The keyboard learns the lock state from the server's notifications, so the
# click right after the switch is the one that would see a stale state.
source "$(dirname "${BASH_SOURCE[0]}")/program.sh"

e2e_start_typing_session

caps_lock_on() { xset q | grep -q 'Caps Lock: *on'; }

failures=0
for lock in on off on off; do
    start=$(e2e_log_lines)
    xdotool key Caps_Lock
    e2e_click_key A
    e2e_click_key A
    e2e_settle_log
    typed=$(e2e_presses_since "$start" | awk '{ print $1 "/" $3 }' | paste -sd' ')
    if [[ "$typed" != "Caps_Lock/text= a/text=a a/text=a" ]]; then
        echo "FAIL: with Caps Lock $lock the clicks typed: $typed" >&2
        failures=$((failures + 1))
    fi
    if [[ $lock == on ]]; then caps_lock_on || e2e_fail "the clicks unlocked Caps Lock"
    else ! caps_lock_on || e2e_fail "the clicks locked Caps Lock"; fi
done
((failures == 0)) || e2e_fail "$failures round(s) typed the wrong letters"
e2e_quorvane_alive || e2e_fail "the program died"
echo "PASS: clicks right after Caps Lock changed outside the keyboard type small letters"
